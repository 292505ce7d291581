// The main screen's income cards, choice panel, settings and Language wiring, laid out on the 720 x 1280
// reference screen (origin at the centre). The income cards sit either side of the menu's ball, under the
// start control; the settings button sits top right, opposite the coin counter.
#include "scenes/MetaUI.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/anim/Animator.h"
#include "engine/render/TextureGen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "framework/config/KXLang.h"
#include "game/progression/GamePref.h"
#include "game/progression/MoneyTime.h"
#include "game/progression/SetupCon.h"
#include "game/race/GameKernel.h"
#include "scenes/Art/Art.h"
#include "scenes/Lettering.h"
#include "scenes/UiParts.h"

namespace scenes {

namespace {

using namespace engine;
using namespace scenes::ui;
using art::Art;

// The captions of the meta-game in both arts, chosen once per scene load by the same rule as Language's.
struct MetaWords {
  // Both tables in Words() fill these fields by position, so a new caption must go at the same
  // place in the declaration and in each table.
  const char *income, *rate, *full, *settings, *sound, *vibration, *art, *on, *off, *close, *collect, *earned,
      *choiceTitle, *choiceHint;
};
const MetaWords& Words() {
  static const MetaWords en{"INCOME", "income rate", "full in", "SETTINGS", "SOUND", "VIBRATION", "ART: 中文",
                            "ON", "OFF", "CLOSE", "COLLECT", "EARNED", "WHILE YOU WERE AWAY",
                            "watch a video for three times the coins"};
  static const MetaWords cn{"收益", "收益速度", "收满还需", "设置", "声音", "振动", "美术: English", "开", "关",
                            "关闭", "领取", "收益", "离线收益", "看视频领取三倍金币"};
  // The rule is asked on each call, and the builders read the result while they create their
  // labels. Pictures with words take another path: Language holds both variants and Lettering
  // follows the sprite.
  return Language::UseChinese() ? cn : en;
}

constexpr Color kCard{1, 1, 1, 0.88f};
constexpr Color kDark{0.12f, 0.08f, 0.22f, 0.38f};

using art::MakeSprite;

// A gear: eight teeth round a ring with a hole.
SpriteRef Gear() {
  static const SpriteRef s = [] {
    return MakeSprite("gear", Texture::Painted(96, 96, [](Texture& t) {
      for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
          const float dx = static_cast<float>(x) - 47.5f, dy = static_cast<float>(y) - 47.5f;
          const float r = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx);
          // cos(8a) peaks eight times in a turn, giving eight teeth of radius 44 with gaps of
          // radius 34. The threshold 0.2 makes each tooth about 20 of its 45 degrees wide; a
          // higher one would make it narrower.
          const float outer = std::cos(8.f * a) > 0.2f ? 44.f : 34.f;
          // Coverage is the smaller of the outer edge's and the hole's, each fading over one pixel
          // to smooth the rim. On a tooth, r = 43.5 gives 0.5 and r = 30 gives 1; at r = 14 or
          // less the hole gives 0.
          const float cover = std::min(std::clamp(outer - r, 0.f, 1.f), std::clamp(r - 14.f, 0.f, 1.f));
          t.SetPixel(x, y, Color(1, 1, 1, cover));
        }
    }));
  }();
  return s;
}

// Opens by growing in; "OK" plays "matter_out", which shrinks and fades it.
std::shared_ptr<AnimatorController> MatterController() {
  // The entry overshoots to 1.04 at 0.18 and settles at 1 by 0.25, the length of the state. The
  // exit starts from that same scale of 1, so it follows a finished entry without a jump. There is
  // no transition back from "matter_out".
  auto c = std::make_shared<AnimatorController>("set");
  c->AddBool("OK");
  auto& in = c->AddState("matter_in", 0.25f);
  in.Track("", AnimProperty::LocalScale).Key(0, Vec3{0.6f, 0.6f, 1}).Key(0.18f, Vec3{1.04f, 1.04f, 1}).Key(0.25f, Vec3{1, 1, 1});
  auto& out = c->AddState("matter_out", 0.22f);
  out.Track("", AnimProperty::LocalScale).Key(0, Vec3{1, 1, 1}).Key(0.22f, Vec3{0.5f, 0.5f, 1});
  c->SetDefaultState("matter_in");
  c->AddTransition("matter_in", "matter_out").When("OK");
  return c;
}

// A horizontal progress bar: its back and, as the child `name`, the fill.
Image* Bar(SceneObject* parent, const std::string& name, Vec2 pos, Vec2 size, Color back, Color fill) {
  // The fill sits inside the back, so it needs no offset of its own and moves with it. The fill is
  // what is returned, since its amount is what shows progress; it starts empty.
  const Art& a = art::Get();
  Image* b = Pic(parent, name + "Back", pos, size, a.barBack, back);
  Image* f = Pic(b->Object(), name, {0, 0}, size, a.barFill, fill);
  f->type = ImageType::Filled;
  f->fillMethod = FillMethod::Horizontal;
  f->SetFillAmount(0);
  return f;
}

// The choice panel: what accrued while away, collected once or three times after a video.
void BuildChoice(SceneObject* main, MoneyTime& mt) {
  const Art& a = art::Get();
  const MetaWords& w = Words();
  // The panel's name is part of the paths that BuildSettings and BuildLanguage look up. Its button
  // for the tripled amount is also called "Three", so that one is found at "main/Three/Three".
  SceneObject* panel = Fill(main, "Three");
  auto* dim = Fill(panel, "Dim")->AddBehaviour<Image>();
  dim->color = Color(0.1f, 0.05f, 0.2f, 0.6f);  // catches taps: the menu waits for a choice
  Pic(panel, "Shadow", {6, -12}, {580, 560}, a.panel, Color(0.05f, 0.02f, 0.1f, 0.35f));
  Pic(panel, "Panel", {0, 0}, {580, 560}, a.panel);
  Pic(panel, "Header", {0, 215}, {580, 130}, a.cap, Art::kGold);
  Label(panel, "Title", w.choiceTitle, {0, 215}, {540, 80}, 44, Color::White());
  // The caption pair before the amount: Language shows one of them and moves the amount to fit it.
  SceneObject* row = Rect(panel, "AmountRow", {100, -156}, {0, 0});
  // Both captions start hidden, so neither shows until one is chosen. Positions are relative to
  // the row at (100, -156): y = 256.6576 lands at about 100.7 on the panel, and x = -203 at -103.
  Label(row, "Caption_en", "EARNED", {-203, 256.6576f}, {200, 70}, 40, Art::kInk, TextAlignment::MiddleRight)
      ->Object()->SetActive(false);
  Label(row, "Caption_cn", "收益", {-204, 256.6576f}, {90, 70}, 40, Art::kInk, TextAlignment::MiddleRight)
      ->Object()->SetActive(false);
  mt.Money_text = LeftLabel(row, "Money", "0", {-93.00002f, 256.6576f}, {220, 80}, 60, Art::kGold);
  Pic(panel, "CoinIcon", {0, 20}, {90, 90}, a.coin);
  Label(panel, "Hint", w.choiceHint, {0, -60}, {540, 50}, 28, Color(Art::kInk.r, Art::kInk.g, Art::kInk.b, 0.7f));
  // The handlers capture this pointer by value, because the reference parameter is gone by the
  // time a button is pressed. The MoneyTime must therefore live as long as the panel's buttons.
  MoneyTime* m = &mt;
  PressButton(panel, "One", w.collect, {-130, -170}, {230, 100}, Art::kMint, [m] { m->AddDayOneMoney(); });
  Button* three = PressButton(panel, "Three", "x3", {130, -170}, {230, 100}, Art::kAccent,
                              [m] { m->AddDayThreeMoney(); }, 44, Lettered().threeButton.sprites[0]);
  // The label follows the button's own image, so replacing the sprite is enough to change the
  // words. PressButton has to provide a child named "Text", as the result is used without a check.
  three->Object()->FindChild("Text")->AddBehaviour<Lettering>()->source = three->Object()->GetBehaviour<Image>();
  Image* back = Pic(panel, "Back", {255, 245}, {64, 64}, a.disc, Color(0.6f, 0.6f, 0.7f, 1));
  back->raycastTarget = true;
  back->Object()->AddBehaviour<Button>()->onClick.AddListener([m] { m->Back(); });
  Label(back->Object(), "Text", "X", {0, 0}, {64, 64}, 34, Color::White());
  panel->SetActive(false);
  mt.Three_gb = panel;
}

}  // namespace

// Puts the cards under `setup` but the choice panel under `main`, so that the panel can cover the
// whole menu. Call it before BuildSettings, which reorders that panel if it exists, and before
// BuildLanguage, which looks up the upgrade button and the panel's parts by path.
MoneyTime* BuildIncome(SceneObject* setup, SceneObject* main) {
  const Art& a = art::Get();
  const MetaWords& w = Words();
  // The cards are 250 wide and centred at -215 and 215, so each spans 90 to 340 from the middle.
  // That leaves 180 free between them and 20 at either edge of the 720 wide screen.
  SceneObject* income = Rect(setup, "Income", {0, -317}, {720, 140});
  auto* mt = income->AddBehaviour<MoneyTime>();
  MoneyTime* m = mt;

  // Left: the uncollected coins; the whole card collects.
  SceneObject* collect = Rect(income, "Collect", {-215, 0}, {250, 140});
  auto* cardIm = collect->AddBehaviour<Image>();
  SetPicture(cardIm, a.tile);
  cardIm->color = kCard;
  collect->AddBehaviour<Button>()->onClick.AddListener([m] { m->AddDayMoney(); });
  Label(collect, "Caption", w.income, {0, 48}, {230, 36}, 26, Color(Art::kInk.r, Art::kInk.g, Art::kInk.b, 0.75f));
  Pic(collect, "Coin", {-70, 14}, {40, 40}, a.coin);
  mt->AddMoney_text = LeftLabel(collect, "AddMoney", "0", {-42, 14}, {160, 50}, 40, Art::kInk);
  mt->AddTime_im = Bar(collect, "AddTime", {0, -16}, {210, 10}, Color(0, 0, 0, 0.15f), Art::kGold);
  mt->Rate_im = Bar(collect, "Rate", {0, -32}, {210, 10}, Color(0, 0, 0, 0.15f), Art::kMint);
  Label(collect, "FullIn", w.full, {-50, -52}, {110, 30}, 22, Color(Art::kInk.r, Art::kInk.g, Art::kInk.b, 0.6f),
        TextAlignment::MiddleRight);
  mt->AddTime_text = LeftLabel(collect, "AddTime_text", "4:0:0", {10, -52}, {110, 30}, 24, Art::kInk);

  // Right: the rate and the upgrade.
  SceneObject* up = Rect(income, "Upgrade", {215, 0}, {250, 140});
  auto* upIm = up->AddBehaviour<Image>();
  SetPicture(upIm, a.tile);
  upIm->color = kCard;
  // Unlike the left card, this one is no button: its picture lets taps through and the upgrade
  // button on it takes them.
  upIm->raycastTarget = false;
  mt->SecMoney_text = Label(up, "SecMoney", MoneyTime::RateText(1), {0, 46}, {230, 40}, 32, Art::kInk);
  Label(up, "Per", w.rate, {0, 22}, {230, 24}, 18, Color(Art::kInk.r, Art::kInk.g, Art::kInk.b, 0.6f));
  Button* buy = PressButton(up, "DayMoney", "UPGRADE", {0, -28}, {220, 70}, Art::kSky, [m] { m->DayMoney(); }, 30,
                            Lettered().dayMoneyButton.sprites[0]);
  SceneObject* buyObj = buy->Object();
  // Raises the word above the middle of the 70 high button to make room for the coin and price at
  // y = -15.
  if (auto* r = buyObj->FindChild("Text")->GetBehaviour<UIRect>()) r->SetAnchoredPosition({0, 14});
  buyObj->FindChild("Text")->AddBehaviour<Lettering>()->source = buyObj->GetBehaviour<Image>();
  Pic(buyObj, "Coin", {-50, -15}, {26, 26}, a.coin);
  mt->LevelUpNeedMoney_text = LeftLabel(buyObj, "Price", "235.0", {-32, -15}, {130, 30}, 26, Color::White());
  mt->tip = HintDot(up, {250, 140});

  // Comes after the cards but before the return, because it fills the remaining MoneyTime fields,
  // Money_text and Three_gb.
  BuildChoice(main, *mt);
  return mt;
}

SetupCon* BuildSettings(SceneObject* main) {
  const Art& a = art::Get();
  const MetaWords& w = Words();
  // The host waits inactive until its fields are set: its creation shows the off markers.
  SceneObject* host = Rect(main, "SetupCon", {0, 0}, {0, 0});
  host->SetActive(false);
  auto* sc = host->AddBehaviour<SetupCon>();
  // Copied into the handlers below, which run long after this function has returned; a reference
  // to the local variable would dangle.
  SetupCon* s = sc;

  Image* gear = Pic(main, "Settings", {300, 575}, {84, 84}, a.disc, Color(0.12f, 0.08f, 0.22f, 0.4f));
  gear->raycastTarget = true;
  gear->Object()->AddBehaviour<Button>()->onClick.AddListener([s] { s->Set设置面板(); });
  Pic(gear->Object(), "Gear", {0, 0}, {60, 60}, Gear());

  SceneObject* set = Rect(main, "set", {0, 120}, {560, 640});
  // The controller is static, so it is built once and shared by the panels of later scene loads.
  static const auto ctl = MatterController();
  set->AddBehaviour<Animator>(ctl);
  Pic(set, "Shadow", {6, -12}, {560, 640}, a.panel, Color(0.05f, 0.02f, 0.1f, 0.35f));
  auto* panel = Rect(set, "Panel", {0, 0}, {560, 640})->AddBehaviour<Image>();
  SetPicture(panel, a.panel);  // catches taps on the panel itself
  Pic(set, "Header", {0, 255}, {560, 130}, a.cap, Art::kSky);
  Label(set, "Title", w.settings, {0, 255}, {500, 80}, 54, Color::White());

  // A switch row: the whole row presses; the off marker covers its "on" badge.
  auto row = [&](const char* name, const char* caption, float y, std::function<void()> op) {
    // The rows are 100 high and 120 apart (110, -10, then the art switch at -130), which leaves
    // gaps of 20. `op` is the lambda's own copy, so moving it on is harmless to the caller.
    Button* b = PressButton(set, name, caption, {0, y}, {460, 100}, Art::kMint, std::move(op), 38);
    // Shifts the caption left to clear the badge, which is centred at 160 and 110 wide, so it
    // spans 105 to 215 in a row that ends at 230.
    if (auto* r = b->Object()->FindChild("Text")->GetBehaviour<UIRect>()) r->SetAnchoredPosition({-60, 0});
    Image* on = Pic(b->Object(), "On", {160, 0}, {110, 64}, a.pill, Color::White());
    Label(on->Object(), "Text", w.on, {0, 0}, {110, 64}, 32, Art::kMint);
    Image* off = Pic(b->Object(), "Off", {160, 0}, {110, 64}, a.pill, Color::RGB8(255, 80, 90));
    Label(off->Object(), "Text", w.off, {0, 0}, {110, 64}, 32, Color::White());
    // The "on" badge stays active underneath, so this one object's state tells the whole switch.
    // Hidden means on, which is how each row starts.
    off->Object()->SetActive(false);
    return off->Object();
  };
  SceneObject* soundOff = row("Sound", w.sound, 110, [s] { s->Music音乐控制(); });
  SceneObject* vibrateOff = row("Vibration", w.vibration, -10, [s] { s->Vibration振动控制(); });
  // The vibration marker is at index 0 and the sound marker at 1, the reverse of the rows' order
  // on the screen. Keep this order when adding a switch.
  sc->Not = {vibrateOff, soundOff};

  // The art switch: only where the Chinese art can show, with the language in force Chinese.
  auto* ceshi = set->AddBehaviour<CeShi>();
  Button* artBtn = PressButton(set, "Art", w.art, {0, -130}, {460, 100}, Art::kGold, [ceshi] { ceshi->isch(); }, 38);
  // The lip is looked up under the panel, not under the button, so hiding the button would leave
  // it visible; both get the same condition.
  artBtn->Object()->SetActive(KXLang::IsCN_OR_TW());
  if (SceneObject* lip = set->FindChild("ArtLip")) lip->SetActive(KXLang::IsCN_OR_TW());
  // The close button and the gear call the same operation, so the panel is opened and closed
  // through one method.
  PressButton(set, "Close", w.close, {0, -250}, {260, 80}, Color(0.6f, 0.6f, 0.7f, 1), [s] { s->Set设置面板(); }, 34);
  set->SetActive(false);
  sc->set = set;

  // The two panels cover everything else of the menu.
  if (SceneObject* three = main->FindChild("Three")) three->SetSiblingIndex(static_cast<int>(main->ChildCount()) - 1);
  // Runs after the choice panel was moved to the end, which pushes that panel to second last and
  // leaves the settings on top when both are open. Children added to `main` later would come after
  // both.
  set->SetSiblingIndex(static_cast<int>(main->ChildCount()) - 1);
  main->AddBehaviour<ShowBannerBottom>();
  // Activated last, when `Not` and `set` are filled. BuildMain later finds this host as
  // "main/SetupCon" to hand it the music, so the name must stay.
  host->SetActive(true);
  return sc;
}

// Runs once the rest of the canvas is built and the controller's widget fields are set, since it
// finds its targets through both. A renamed object is not reported: its field simply becomes null.
void BuildLanguage(SceneObject* canvas, GameKernel& k) {
  auto* l = canvas->AddBehaviour<Language>();
  const LetteredArt& art = Lettered();
  auto image = [canvas](const char* path) {
    SceneObject* o = canvas->FindChild(path);
    return o ? o->GetBehaviour<Image>() : nullptr;
  };
  // English comes first and Chinese second, the same order as the sprites of a LetteredPair. The
  // list has two entries even when a path is not found; the missing one is null.
  auto pair = [canvas](const char* en, const char* cn) {
    return std::vector<SceneObject*>{canvas->FindChild(en), canvas->FindChild(cn)};
  };
  l->GameWinbtn_im = image("GameEnd/ItemWin/One");
  l->GameWinbtn_sp = art.winButton.sprites;
  l->GameLosebtn_im = image("GameEnd/ItemLose/One");
  l->GameLosebtn_sp = art.loseButton.sprites;
  l->YouName_gb = pair("main/Top/YouName_en", "main/Top/YouName_cn");
  l->Item_gb = pair("GameEnd/Caption_en", "GameEnd/Caption_cn");
  l->Tip_im = image("main/Tip");
  l->Tip_sp = art.tip.sprites;
  l->Resurrection_gb = pair("Resurrection/SlipeRow/Caption_en", "Resurrection/SlipeRow/Caption_cn");
  // These targets come from the controller's fields instead of a path, so they can move in the
  // hierarchy without a change here.
  l->GameSlipe_text = k.GameSlipe_text ? k.GameSlipe_text->Object() : nullptr;
  l->ResurrectionBtn_im = k.Continue_gb ? k.Continue_gb->GetBehaviour<Image>() : nullptr;
  l->ResurrectionBtn_sp = art.reviveButton.sprites;
  l->DayMoney_im = image("main/Setup/Income/Upgrade/DayMoney");
  l->DayMoney_sp = art.dayMoneyButton.sprites;
  l->Three_gb = pair("main/Three/AmountRow/Caption_en", "main/Three/AmountRow/Caption_cn");
  // Takes the object and not its text, because what Language changes here is the amount's position
  // beside the caption.
  l->ThreeMoney_text = canvas->FindChild("main/Three/AmountRow/Money");
  l->ThreeBtn_im = image("main/Three/Three");
  l->ThreeBtn_sp = art.threeButton.sprites;
  l->Tarck_gb = pair("Game/RankinSlipe/TrackRow/Caption_en", "Game/RankinSlipe/TrackRow/Caption_cn");
  l->TarckNum_text = k.TRACK_text ? k.TRACK_text->Object() : nullptr;
}

}  // namespace scenes
