// The interface of the main scene, laid out on the 720 x 1280 reference screen (origin at the centre).
#include "scenes/Interface.h"

#include <memory>
#include <string>

#include "engine/Scene.h"
#include "engine/anim/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/progression/AMoney.h"
#include "game/progression/ZMoney.h"
#include "game/race/GameKernel.h"
#include "scenes/Art/Art.h"
#include "scenes/ResultsUI.h"

namespace scenes {

namespace {

using namespace engine;
using art::Art;

SceneObject* Rect(SceneObject* parent, const char* name, Vec2 pos, Vec2 size) {
  SceneObject* o = parent->AddChild(name);
  auto* r = o->AddBehaviour<UIRect>();
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(pos);
  return o;
}

// A rectangle stretched over its whole parent.
SceneObject* Fill(SceneObject* parent, const char* name) {
  SceneObject* o = parent->AddChild(name);
  auto* r = o->AddBehaviour<UIRect>();
  r->SetAnchors({0, 0}, {1, 1});
  r->SetSizeDelta({0, 0});
  return o;
}

Image* Pic(SceneObject* parent, const char* name, Vec2 pos, Vec2 size, SpriteRef sprite, Color c = Color::White()) {
  SceneObject* o = Rect(parent, name, pos, size);
  auto* im = o->AddBehaviour<Image>();
  im->sprite = std::move(sprite);
  im->color = c;
  im->raycastTarget = false;
  return im;
}

Text* Label(SceneObject* parent, const char* name, const std::string& text, Vec2 pos, Vec2 size, int fontSize,
            Color c, TextAlignment al = TextAlignment::MiddleCenter) {
  SceneObject* o = Rect(parent, name, pos, size);
  auto* t = o->AddBehaviour<Text>(text);
  t->fontSize = fontSize;
  t->color = c;
  t->alignment = al;
  return t;
}

Button* Btn(SceneObject* parent, const char* name, const char* caption, Vec2 pos, Vec2 size, Color c,
            std::function<void()> onClick, int fontSize = 44) {
  SceneObject* o = Rect(parent, name, pos, size);
  auto* im = o->AddBehaviour<Image>();
  im->sprite = art::Get().button;
  im->color = c;
  auto* b = o->AddBehaviour<Button>();
  b->onClick.AddListener(std::move(onClick));
  Label(o, "Text", caption, {0, 0}, size, fontSize, Color::White());
  return b;
}

// A red dot in the corner of a control: its hint.
SceneObject* Hint(SceneObject* control, Vec2 size) {
  Image* im = Pic(control, "tip", {size.x * 0.5f - 12, size.y * 0.5f - 12}, {34, 34}, art::Get().disc,
                  Color::RGB8(255, 50, 60));
  Label(im->Object(), "Text", "!", {0, 0}, {34, 34}, 26, Color::White());
  im->Object()->SetActive(false);
  return im->Object();
}

// Slide-in and slide-out states for a group, entered on "OK".
std::shared_ptr<AnimatorController> SlideController(const std::string& in, const std::string& out, Vec2 home,
                                                    Vec2 away, float outSeconds) {
  auto c = std::make_shared<AnimatorController>(in);
  c->AddBool("OK");
  auto& sIn = c->AddState(in, 0.35f);
  sIn.Track("", AnimProperty::AnchoredPosition).Key(0, away).Key(0.35f, home);
  auto& sOut = c->AddState(out, outSeconds);
  sOut.Track("", AnimProperty::AnchoredPosition).Key(0, home).Key(outSeconds, away);
  c->SetDefaultState(in);
  c->AddTransition(in, out).When("OK");
  return c;
}

void BuildMenu(SceneObject* canvas, GameKernel& k) {
  const Art& a = art::Get();
  SceneObject* main = Fill(canvas, "main");
  k.main_gb = main;

  // Top group: coins, level progress, title and name.
  SceneObject* top = Rect(main, "Top", {0, 0}, {720, 1280});
  static const auto topCtl = SlideController("Top_in", "Top_out", {0, 0}, {0, 700}, 0.4f);
  auto* topAnim = top->AddBehaviour<Animator>(topCtl);

  SceneObject* coins = Rect(main, "Jinbi", {-250, 575}, {64, 64});
  coins->AddBehaviour<Image>()->sprite = a.coin;
  coins->AddBehaviour<BoxCollider2D>(Vec2{64, 64});
  coins->AddBehaviour<AMoney>();
  Pic(main, "JinbiBack", {-150, 575}, {260, 64}, a.pill, Color(0, 0, 0, 0.25f))->Object()->SetSiblingIndex(0);
  coins->AddBehaviour<ZMoney>()->Money_text =
      Label(coins, "Num", "0", {130, 0}, {200, 60}, 40, Color::White(), TextAlignment::MiddleLeft);

  Label(top, "Title", "VELMORA RACER", {0, 330}, {700, 110}, 76, Color::White());
  Label(top, "Subtitle", "roll the tube, beat the field", {0, 262}, {700, 50}, 30, Art::kInk);

  SceneObject* lvl = Rect(top, "Level", {0, 200}, {720, 160});
  k.GameWin_gb = lvl;
  Image* back = Pic(lvl, "Bar", {0, 196}, {336, 30}, a.barBack, Color(0, 0, 0, 0.25f));
  Image* fill = Pic(back->Object(), "Fill", {0, 0}, {336, 30}, a.barFill);
  fill->type = ImageType::Filled;
  fill->fillMethod = FillMethod::Horizontal;
  fill->SetFillAmount(0);
  k.LevelSlipe_im = fill;
  k.Level_im = {Pic(lvl, "level", {-220, 196}, {84, 84}, a.badges[0]),
                Pic(lvl, "nextlevel", {220, 196}, {84, 84}, a.badges[1])};
  SceneObject* liz = Rect(lvl, "liz", {-167.9f, 196}, {20, 20});
  auto* ps = liz->AddBehaviour<ParticleSystem>();
  ps->main.startLifetime = 0.6f;
  ps->main.startSpeed = 60;
  ps->main.startSize = MinMaxFloat::Between(6, 12);
  ps->main.startColor = Color::RGB8(255, 250, 200);
  ps->main.maxParticles = 40;
  ps->emission.rateOverTime = 40;
  ps->shape.type = ParticleShapeType::Sphere;
  ps->shape.radius = 6;
  liz->SetActive(false);
  k.liz = liz;

  // Name entry: the field (its text is AddName[0]) and the name in force (AddName[1]).
  SceneObject* nameBox = Rect(top, "NameField", {0, 120}, {380, 72});
  auto* nb = nameBox->AddBehaviour<Image>();
  nb->sprite = a.pill;
  nb->color = Color(1, 1, 1, 0.85f);
  auto* field = nameBox->AddBehaviour<InputField>();
  field->characterLimit = 12;
  field->textComponent = Label(nameBox, "Text", "", {0, 0}, {340, 64}, 36, Art::kInk);
  field->placeholder = Label(nameBox, "Placeholder", "type your name", {0, 0}, {340, 64}, 30,
                             Color(Art::kInk.r, Art::kInk.g, Art::kInk.b, 0.45f))->Object();
  k.AddName = {field->textComponent, Label(top, "Name", "Player", {0, 52}, {500, 56}, 38, Color::White())};

  // Bottom group: the controls.
  SceneObject* setup = Rect(main, "Setup", {0, 0}, {720, 1280});
  static const auto setupCtl = SlideController("Setup_in", "Setup_out", {0, 0}, {0, -800}, 0.4f);
  auto* setupAnim = setup->AddBehaviour<Animator>(setupCtl);
  k.mainUI_anim = {setupAnim, topAnim};
  Btn(setup, "Start", "TAP TO RACE", {0, -170}, {460, 140}, Art::kAccent, [&k] { k.GameStart点击了任意键(); }, 56);
  Btn(setup, "Shop", "SKINS", {-190, -500}, {280, 110}, Art::kSky, [&k] { k.Shopping商店按钮(); });
  k.shop_tip_gb = Hint(setup->FindChild("Shop"), {280, 110});
  Btn(setup, "LevelUp", "LEVEL UP", {190, -500}, {280, 110}, Art::kMint, [&k] { k.InOn主动升级(); });
  k.LevelUp_tip_gb = Hint(setup->FindChild("LevelUp"), {280, 110});
  Label(main, "Tip", "drag left and right to steer", {0, -40}, {700, 60}, 34, Art::kInk);
}

void BuildHud(SceneObject* canvas, GameKernel& k) {
  const Art& a = art::Get();
  SceneObject* game = Fill(canvas, "Game");
  k.Game_gb = game;

  SceneObject* top = Rect(game, "RankinSlipe", {0, 0}, {720, 1280});
  static const auto ctl = SlideController("RankinSlipe_in", "RankinSlipe_out", {0, 0}, {0, 400}, 0.5f);
  k.GameUI_anim = {top->AddBehaviour<Animator>(ctl)};
  Pic(top, "Back", {0, 560}, {680, 150}, a.panel, Color(0, 0, 0, 0.22f));
  // The course bar: start on the left (-296), finish on the right (282).
  Image* bar = Pic(top, "Bar", {0, 520}, {600, 16}, a.barBack, Color(1, 1, 1, 0.7f));
  Pic(bar->Object(), "Flag", {300, 0}, {36, 36}, a.star, Art::kGold);
  SceneObject* markers = Rect(bar->Object(), "Markers", {0, 0}, {600, 16});
  k.RanKinSlipe = markers;
  k.me = Pic(markers, "me", {-296, 1.3f}, {32, 40}, a.markerMe);
  k.No1 = {a.markerLead, a.markerAI};
  Label(top, "TrackCaption", "TRACK", {-250, 590}, {180, 40}, 28, Color(1, 1, 1, 0.8f));
  k.TRACK_text = Label(top, "Track", "1", {-250, 560}, {180, 50}, 44, Color::White());
  Label(top, "RankCaption", "RANK", {250, 590}, {180, 40}, 28, Color(1, 1, 1, 0.8f));
  k.PlayerRanKing_text = Label(top, "Rank", "1", {250, 560}, {180, 50}, 48, Art::kGold);
  game->SetActive(false);

  Text* digits = Label(canvas, "Time", "3", {0, 180}, {400, 260}, 220, Color::White());
  digits->Object()->SetActive(false);
  k.Time_text = digits;
}

void BuildRevive(SceneObject* canvas, GameKernel& k) {
  const Art& a = art::Get();
  SceneObject* dlg = Fill(canvas, "Resurrection");
  k.Resurrection_gb = dlg;
  auto* dim = Fill(dlg, "Dim")->AddBehaviour<Image>();
  dim->color = Color(0.1f, 0.05f, 0.2f, 0.55f);  // catches taps: the race behind is frozen
  Pic(dlg, "Panel", {0, 40}, {560, 640}, a.panel, Color::White());
  Label(dlg, "Title", "REVIVE?", {0, 290}, {500, 80}, 64, Art::kAccent);
  k.GameSlipe_text = Label(dlg, "Slipe", "0%", {0, 205}, {500, 60}, 40, Art::kInk);
  SceneObject* time = Rect(dlg, "Time", {0, 50}, {200, 200});
  auto* ring = time->AddBehaviour<Image>();
  ring->sprite = a.ring;
  ring->color = Art::kSky;
  ring->raycastTarget = false;
  k.ResurrectionTime_text = Label(time, "Num", "3", {0, 0}, {180, 180}, 110, Art::kInk);
  k.Continue_gb = Btn(dlg, "Continue", "REVIVE", {0, -120}, {380, 120}, Art::kMint, [&k] { k.Resurrection复活按钮(); }, 52)
                      ->Object();
  SceneObject* back = Btn(dlg, "Back", "no thanks", {0, -230}, {260, 80}, Color(0.6f, 0.6f, 0.7f, 1),
                          [&k] { k.Resurrection不复活(); }, 34)->Object();
  back->SetActive(false);
  dlg->SetActive(false);
}

// The hidden test panel: the cruising speed typed for test mode.
void BuildTestPanel(SceneObject* canvas) {
  SceneObject* cs = Fill(canvas, "Cs");
  SceneObject* speed = Rect(cs, "Speed", {0, -560}, {300, 70});
  speed->AddBehaviour<Image>()->sprite = art::Get().pill;
  auto* f = speed->AddBehaviour<InputField>();
  f->textComponent = Label(speed, "Text", "7.7", {0, 0}, {280, 64}, 36, Art::kInk);
  f->SetTextWithoutNotify("7.7");
  cs->SetActive(false);
}

}  // namespace

SceneObject* BuildInterface(Scene& scene, GameKernel& k) {
  SceneObject* canvas = scene.CreateObject("Canvas");
  canvas->SetLayer(5);
  canvas->AddBehaviour<UIRect>();
  canvas->AddBehaviour<Canvas>();
  canvas->AddBehaviour<CanvasScaler>()->matchWidthOrHeight = 1;
  BuildMenu(canvas, k);
  BuildHud(canvas, k);
  BuildRevive(canvas, k);
  BuildResults(canvas, k);
  BuildLevelUp(canvas, k);
  BuildTestPanel(canvas);
  return canvas;
}

}  // namespace scenes
