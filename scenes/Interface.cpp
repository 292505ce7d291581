// The interface of the main scene, laid out on the 720 x 1280 reference screen (origin at the centre).
#include "scenes/Interface.h"

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "framework/config/KXLang.h"
#include "framework/ui/KXPosition.h"
#include "game/progression/AMoney.h"
#include "game/progression/GamePref.h"
#include "game/progression/ZMoney.h"
#include "game/race/GameKernel.h"
#include "scenes/Art/Art.h"
#include "scenes/Art/Motion.h"
#include "scenes/Lettering.h"
#include "scenes/MenuInfo.h"
#include "scenes/MetaUI.h"
#include "scenes/ResultsUI.h"
#include "scenes/SplashScene.h"
#include "scenes/UiParts.h"

namespace scenes {

namespace {

using namespace engine;
using namespace scenes::ui;
using art::Art;

// The captions of the menu, the HUD and the revive dialog in both arts; the Chinese art is used when the
// language in force is Chinese and the art switch is on, chosen once per scene load.
struct Captions {
  const char *subtitle, *namePrompt, *start, *shop, *levelUp, *tip, *track, *rank, *revive, *reviveButton, *noThanks;
};
const Captions& Words() {
  static const Captions en{"roll the tube, beat the field", "type your name", "TAP TO RACE", "SKINS", "LEVEL UP",
                           "drag left and right to steer", "TRACK", "RANK", "REVIVE?", "REVIVE", "no thanks"};
  static const Captions cn{"滚过管道，赢下比赛", "输入你的名字", "点击开始", "皮肤", "升级", "左右滑动控制方向",
                           "赛道", "名次", "复活？", "复活", "不用了"};
  return KXLang::IsCN_OR_TW() && GamePref::sInstance().IsCh() ? cn : en;
}

Button* Btn(SceneObject* parent, const char* name, const char* caption, Vec2 pos, Vec2 size, Color c,
            std::function<void()> onClick, int fontSize = 44) {
  // The lip: a darker copy a few pixels lower, drawn first, so the button stands off the screen.
  Image* lip = Pic(parent, (std::string(name) + "Lip").c_str(), {pos.x, pos.y - 8}, size, art::Get().button,
                   Color(c.r * 0.7f, c.g * 0.7f, c.b * 0.75f, c.a));
  SceneObject* o = Rect(parent, name, pos, size);
  o->AddBehaviour<ShowWith>()->other = lip->Object();
  auto* im = o->AddBehaviour<Image>();
  SetPicture(im, art::Get().button);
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
  Pic(main, "JinbiBack", {-150, 575}, {280, 72}, a.pill, Color(0.12f, 0.08f, 0.22f, 0.4f))->Object()->SetSiblingIndex(0);
  coins->AddBehaviour<ZMoney>()->Money_text =
      Label(coins, "Num", "0", {130, 0}, {200, 60}, 40, Color::White(), TextAlignment::MiddleLeft);

  const Captions& w = Words();
  // A soft card behind the title, the level progress and the name entry.
  Pic(top, "Card", {0, 250}, {640, 430}, a.panel, Color(1, 1, 1, 0.32f));
  Label(top, "TitleShadow", "VELMORA RACER", {4, 325}, {700, 110}, 70, Color(Art::kInk.r, Art::kInk.g, Art::kInk.b, 0.45f));
  Label(top, "Title", "VELMORA RACER", {0, 330}, {700, 110}, 70, Color::White());
  Label(top, "Subtitle", w.subtitle, {0, 262}, {700, 50}, 32, Art::kInk);

  SceneObject* lvl = Rect(top, "Level", {0, 200}, {720, 160});
  k.GameWin_gb = lvl;
  Image* back = Pic(lvl, "Bar", {0, 196}, {336, 30}, a.barBack, Color(0, 0, 0, 0.25f));
  Image* fill = Pic(back->Object(), "Fill", {0, 0}, {336, 30}, a.barFill);
  fill->type = ImageType::Filled;
  fill->fillMethod = FillMethod::Horizontal;
  fill->SetFillAmount(0);
  k.LevelSlipe_im = fill;
  AddLevelNumber(back->Object(), 22);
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

  // The name caption in both arts (Language shows one), then the entry: the field (its text is AddName[0])
  // and the name in force (AddName[1]).
  Label(top, "YouName_en", "YOUR NAME", {0, 172}, {400, 36}, 26, Color(Art::kInk.r, Art::kInk.g, Art::kInk.b, 0.7f))
      ->Object()->SetActive(false);
  Label(top, "YouName_cn", "你的名字", {0, 172}, {400, 36}, 26, Color(Art::kInk.r, Art::kInk.g, Art::kInk.b, 0.7f))
      ->Object()->SetActive(false);
  SceneObject* nameBox = Rect(top, "NameField", {0, 120}, {380, 72});
  auto* nb = nameBox->AddBehaviour<Image>();
  SetPicture(nb, a.pill);
  nb->color = Color(1, 1, 1, 0.85f);
  auto* field = nameBox->AddBehaviour<InputField>();
  field->characterLimit = 12;
  field->textComponent = Label(nameBox, "Text", "", {0, 0}, {340, 64}, 36, Art::kInk);
  field->placeholder = Label(nameBox, "Placeholder", w.namePrompt, {0, 0}, {340, 64}, 30,
                             Color(Art::kInk.r, Art::kInk.g, Art::kInk.b, 0.45f))->Object();
  k.AddName = {field->textComponent, Label(top, "Name", "Player", {0, 52}, {500, 56}, 40, Art::kInk)};
  auto* once = nameBox->AddBehaviour<NameOnce>();
  once->entry = field;
  once->shown = k.AddName[1]->Object();

  // Bottom group: the controls.
  SceneObject* setup = Rect(main, "Setup", {0, 0}, {720, 1280});
  static const auto setupCtl = SlideController("Setup_in", "Setup_out", {0, 0}, {0, -800}, 0.4f);
  auto* setupAnim = setup->AddBehaviour<Animator>(setupCtl);
  k.mainUI_anim = {setupAnim, topAnim};
  Button* start = Btn(setup, "Start", w.start, {0, -170}, {460, 140}, Art::kAccent, [&k] { k.GameStart点击了任意键(); }, 56);
  auto* breathe = start->Object()->AddBehaviour<Pulse>();
  breathe->amount = 0.06f;
  breathe->speed = 4.f;
  Btn(setup, "Shop", w.shop, {-190, -480}, {280, 100}, Art::kSky, [&k] { k.Shopping商店按钮(); });
  k.shop_tip_gb = Hint(setup->FindChild("Shop"), {280, 100});
  Btn(setup, "LevelUp", w.levelUp, {190, -480}, {280, 100}, Art::kMint, [&k] { k.InOn主动升级(); });
  k.LevelUp_tip_gb = Hint(setup->FindChild("LevelUp"), {280, 100});
  BuildIncome(setup, main);
  // The tip banner: lettered art, whose size Language sets with the art.
  Image* tip = Pic(main, "Tip", {0, -40}, {430, 35}, Lettered().tip.sprites[0], Color(1, 1, 1, 0.55f));
  Text* tipText = Label(tip->Object(), "Text", w.tip, {0, 0}, {700, 35}, 26, Art::kInk);
  tipText->Object()->AddBehaviour<Lettering>()->source = tip;
  auto* missing = tipText->Object()->AddBehaviour<LevelUpMissing>();
  missing->button = setup->FindChild("LevelUp")->GetBehaviour<Button>();
  missing->tip = tipText;
  BuildSettings(main);
}

void BuildHud(SceneObject* canvas, GameKernel& k) {
  const Art& a = art::Get();
  SceneObject* game = Fill(canvas, "Game");
  k.Game_gb = game;

  SceneObject* top = Rect(game, "RankinSlipe", {0, 0}, {720, 1280});
  static const auto ctl = SlideController("RankinSlipe_in", "RankinSlipe_out", {0, 0}, {0, 400}, 0.5f);
  k.GameUI_anim = {top->AddBehaviour<Animator>(ctl)};
  const Captions& w = Words();
  Pic(top, "Back", {0, 560}, {680, 150}, a.tile, Color(0.12f, 0.08f, 0.22f, 0.38f));
  // The course bar: start on the left (-296), finish on the right (282).
  Image* bar = Pic(top, "Bar", {0, 520}, {600, 16}, a.barBack, Color(1, 1, 1, 0.7f));
  Pic(bar->Object(), "Flag", {300, 0}, {36, 36}, a.star, Art::kGold);
  SceneObject* markers = Rect(bar->Object(), "Markers", {0, 0}, {600, 16});
  k.RanKinSlipe = markers;
  k.me = Pic(markers, "me", {-296, 1.3f}, {32, 40}, a.markerMe);
  k.No1 = {a.markerLead, a.markerAI};
  // The track caption in both arts and the number after it, placed by Language to fit the caption.
  SceneObject* track = Rect(top, "TrackRow", {-290, 40}, {0, 0});
  Label(track, "Caption_en", "TRACK", {54, 520.2473f}, {130, 50}, 30, Color(1, 1, 1, 0.85f), TextAlignment::MiddleRight)
      ->Object()->SetActive(false);
  Label(track, "Caption_cn", "赛道", {8, 520.2473f}, {80, 50}, 30, Color(1, 1, 1, 0.85f), TextAlignment::MiddleRight)
      ->Object()->SetActive(false);
  k.TRACK_text = LeftLabel(track, "Track", "1", {129, 520.2473f}, {120, 56}, 44, Color::White());
  Label(top, "RankCaption", w.rank, {250, 592}, {180, 40}, 28, Color(1, 1, 1, 0.85f));
  k.PlayerRanKing_text = Label(top, "Rank", "1", {250, 558}, {180, 56}, 52, Art::kGold);
  game->SetActive(false);

  // The countdown: big gold digits inside a white ring on a dark disc.
  Image* disc = Pic(canvas, "TimeBack", {0, 180}, {300, 300}, a.disc, Color(0.12f, 0.08f, 0.22f, 0.4f));
  Pic(disc->Object(), "Ring", {0, 0}, {300, 300}, a.ring, Color(1, 1, 1, 0.9f));
  disc->Object()->SetActive(false);
  Text* digits = Label(canvas, "Time", "3", {0, 180}, {400, 260}, 220, Art::kGold);
  digits->Object()->AddBehaviour<ShowWith>()->other = disc->Object();
  digits->Object()->SetActive(false);
  k.Time_text = digits;
}

void BuildRevive(SceneObject* canvas, GameKernel& k) {
  const Art& a = art::Get();
  SceneObject* dlg = Fill(canvas, "Resurrection");
  k.Resurrection_gb = dlg;
  auto* dim = Fill(dlg, "Dim")->AddBehaviour<Image>();
  dim->color = Color(0.1f, 0.05f, 0.2f, 0.55f);  // catches taps: the race behind is frozen
  const Captions& w = Words();
  Pic(dlg, "Shadow", {6, 28}, {560, 640}, a.panel, Color(0.05f, 0.02f, 0.1f, 0.35f));
  Pic(dlg, "Panel", {0, 40}, {560, 640}, a.panel, Color::White());
  Pic(dlg, "Header", {0, 290}, {560, 130}, a.cap, Art::kAccent);
  Label(dlg, "Title", w.revive, {0, 290}, {500, 80}, 64, Color::White());
  // The progress caption in both arts and the percentage after it, placed by Language.
  SceneObject* slipe = Rect(dlg, "SlipeRow", {140, -156}, {0, 0});
  Label(slipe, "Caption_en", "DISTANCE", {-260, 361}, {180, 56}, 34, Art::kInk, TextAlignment::MiddleRight)
      ->Object()->SetActive(false);
  Label(slipe, "Caption_cn", "进度", {-159.7f, 342}, {90, 56}, 34, Art::kInk, TextAlignment::MiddleRight)
      ->Object()->SetActive(false);
  k.GameSlipe_text = LeftLabel(slipe, "Slipe", "0%", {-160, 361}, {160, 60}, 40, Art::kInk);
  SceneObject* time = Rect(dlg, "Time", {0, 50}, {200, 200});
  auto* ring = time->AddBehaviour<Image>();
  ring->sprite = a.ring;
  ring->color = Art::kSky;
  Pic(time, "Inner", {0, 0}, {150, 150}, a.disc, Color::RGB8(235, 245, 255));
  ring->raycastTarget = false;
  k.ResurrectionTime_text = Label(time, "Num", "3", {0, 0}, {180, 180}, 110, Art::kInk);
  k.Continue_gb = PressButton(dlg, "Continue", w.reviveButton, {0, -120}, {380, 120}, Art::kMint,
                              [&k] { k.Resurrection复活按钮(); }, 52, Lettered().reviveButton.sprites[0])
                      ->Object();
  k.Continue_gb->FindChild("Text")->AddBehaviour<Lettering>()->source = k.Continue_gb->GetBehaviour<Image>();
  SceneObject* back = Btn(dlg, "Back", w.noThanks, {0, -230}, {260, 80}, Color(0.6f, 0.6f, 0.7f, 1),
                          [&k] { k.Resurrection不复活(); }, 34)->Object();
  back->SetActive(false);
  // Its lip too: hidden while building, the button has not run yet to take the lip with it.
  if (SceneObject* lip = dlg->FindChild("BackLip")) lip->SetActive(false);
  dlg->SetActive(false);
}

// The test panel: the cruising speed typed for test mode. The racers read it by its path, which finds only
// shown objects, so it is shown exactly when test mode is on.
void BuildTestPanel(SceneObject* canvas) {
  SceneObject* cs = Fill(canvas, "Cs");
  SceneObject* speed = Rect(cs, "Speed", {0, -600}, {300, 70});  // below the menu controls
  SetPicture(speed->AddBehaviour<Image>(), art::Get().pill);
  auto* f = speed->AddBehaviour<InputField>();
  f->textComponent = Label(speed, "Text", "7.7", {0, 0}, {280, 64}, 36, Art::kInk);
  f->SetTextWithoutNotify("7.7");
  cs->SetActive(GamePref::sInstance().CeShi());
}

// Pins an interface object to the top or the bottom of the usable screen (between the bottom banner and any
// notch), keeping its place on the reference screen: a taller screen spreads the menu and the HUD apart instead
// of leaving bands empty above and below them. The edges sit at +640 and -520 on the reference screen.
constexpr float kRefTop = 640, kRefBottom = -520;

void Pin(SceneObject* o, float yPercent, float edge, float y) {
  if (!o) return;
  auto* r = o->GetBehaviour<UIRect>();
  auto* p = o->AddBehaviour<KXPositionAt>();
  p->xPercent = 50;
  p->yPercent = yPercent;
  p->offsetX = r ? r->AnchoredPosition().x : 0;
  p->offsetY = y - edge;
}
void PinTop(SceneObject* o) {
  if (auto* r = o ? o->GetBehaviour<UIRect>() : nullptr) Pin(o, 100, kRefTop, r->AnchoredPosition().y);
}
void PinBottom(SceneObject* o, float y) { Pin(o, 0, kRefBottom, y); }

// A button's lip follows the button, a few units lower.
void LipFollows(SceneObject* parent, const char* button) {
  SceneObject* lip = parent->FindChild(std::string(button) + "Lip");
  if (!lip) return;
  auto* c = lip->AddBehaviour<KXPositionCopy>();
  c->fromGameObject = parent->FindChild(button);
  c->offsetY = -8;
}

// The menu's title block and coins to the top, its controls to the bottom above the banner; the HUD's bar to
// the top.
void PinToScreenEdges(SceneObject* canvas) {
  SceneObject* main = canvas->FindChild("main");
  if (main) {
    if (SceneObject* top = main->FindChild("Top"))
      for (size_t i = 0; i < top->ChildCount(); ++i) PinTop(top->Child(i));
    PinTop(main->FindChild("Jinbi"));
    PinTop(main->FindChild("JinbiBack"));
    PinTop(main->FindChild("Settings"));
  }
  if (SceneObject* setup = main ? main->FindChild("Setup") : nullptr) {
    PinBottom(setup->FindChild("Start"), -170);
    PinBottom(setup->FindChild("Shop"), -445);
    PinBottom(setup->FindChild("LevelUp"), -445);
    PinBottom(setup->FindChild("Income"), -317);
    for (const char* b : {"Start", "Shop", "LevelUp"}) LipFollows(setup, b);
  }
  if (SceneObject* hud = canvas->FindChild("Game/RankinSlipe"))
    for (size_t i = 0; i < hud->ChildCount(); ++i) PinTop(hud->Child(i));
}

}  // namespace

SceneObject* BuildInterface(Scene& scene, GameKernel& k) {
  SceneObject* canvas = scene.CreateObject("Canvas");
  canvas->SetLayer(5);
  canvas->AddBehaviour<UIRect>();
  canvas->AddBehaviour<Canvas>();
  canvas->AddBehaviour<CanvasScaler>();
  FitCanvas(canvas);
  BuildMenu(canvas, k);
  BuildHud(canvas, k);
  BuildRevive(canvas, k);
  BuildResults(canvas, k);
  BuildLevelUp(canvas, k);
  BuildTestPanel(canvas);
  BuildLanguage(canvas, k);
  PinToScreenEdges(canvas);
  return canvas;
}

}  // namespace scenes
