// The results panel and the level-up dialog, laid out on the 720 x 1280 reference screen (origin at the
// centre). Pictures of their own (row backgrounds, the video mark) are drawn here in code.
#include "scenes/ResultsUI.h"

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/progression/LevelUp.h"
#include "game/progression/SetupCon.h"
#include "game/race/GameKernel.h"
#include "scenes/Art/Art.h"
#include "scenes/Lettering.h"
#include "scenes/MenuInfo.h"
#include "scenes/UiParts.h"

namespace scenes {

namespace {

using namespace engine;
using namespace scenes::ui;
using art::Art;

Button* Btn(SceneObject* parent, const std::string& name, const std::string& caption, Vec2 pos, Vec2 size,
            Color c, std::function<void()> onClick, int fontSize = 40) {
  SceneObject* o = Rect(parent, name, pos, size);
  auto* im = o->AddBehaviour<Image>();
  SetPicture(im, art::Get().button);
  im->color = c;
  auto* b = o->AddBehaviour<Button>();
  if (onClick) b->onClick.AddListener(std::move(onClick));
  Label(o, "Text", caption, {0, 0}, size, fontSize, Color::White());
  return b;
}

// The words of the results and the level-up panel in both arts, chosen once per scene load.
struct ResultWords {
  const char *levelUp, *levelCaption;
};
const ResultWords& Words() {
  static const ResultWords en{"LEVEL UP!", "faster racer, longer courses"};
  static const ResultWords cn{"升级!", "赛车更快，赛道更长"};
  return Language::UseChinese() ? cn : en;
}

// The row backgrounds: every racer's, the player's own (gold) and the player's when it did not win (sky).
struct RowArt {
  SpriteRef plain, own, notWin, video;
};

const RowArt& Rows() {
  static const RowArt r = [] {
    RowArt a;
    // Fully rounded ends on rows of any width.
    a.plain = art::RoundedCard("rowPlain", 48, Color::RGB8(238, 232, 252));
    a.own = art::RoundedCard("rowOwn", 48, Color::RGB8(255, 210, 70));
    a.notWin = art::RoundedCard("rowNotWin", 48, Color::RGB8(120, 205, 255));
    a.video = art::RoundedCard("video", 8);
    return a;
  }();
  return r;
}

// Shows the results' level panel when the results panel first opens (the controller's operation is invoked
// from the scene).
class ResultsLevelPanel : public Behaviour {
 public:
  GameKernel* GK = nullptr;
  void Start() override {
    if (GK) GK->Slipe段位升级系统_游戏();
  }
};

// The results panel pops open (scale); the race controller highlights the player's row after it.
std::shared_ptr<AnimatorController> PopController() {
  auto c = std::make_shared<AnimatorController>("GameEnd");
  c->AddBool("OK");
  auto& s = c->AddState("GameEnd_in", 0.4f);
  s.Track("", AnimProperty::LocalScale)
      .Key(0, Vec3{0.6f, 0.6f, 1})
      .Key(0.3f, Vec3{1.05f, 1.05f, 1})
      .Key(0.4f, Vec3{1, 1, 1});
  return c;
}

// One banner in both arts; `texts` are the variants (the lose banner has four, named "0" to "3").
std::vector<SceneObject*> Banner(SceneObject* end, const char* name, const std::vector<std::string>& en,
                                 const std::vector<std::string>& cn, Color c) {
  std::vector<SceneObject*> v;
  for (int lang = 0; lang < 2; ++lang) {
    SceneObject* b = Rect(end, std::string(name) + (lang ? "_cn" : "_en"), {0, 395}, {600, 150});
    Pic(b, "Ribbon", {0, 0}, {600, 130}, art::Get().pill, c);
    const auto& texts = lang ? cn : en;
    for (size_t i = 0; i < texts.size(); ++i) {
      Text* t = Label(b, std::to_string(i), texts[i], {0, 4}, {580, 120}, lang ? 72 : 76, Color::White());
      // A single-art banner shows its art; the lose banner's variants wait for the settlement's pick.
      t->Object()->SetActive(texts.size() == 1);
    }
    b->SetActive(false);
    v.push_back(b);
  }
  return v;
}

// A results row: background, place, level badge, name, coin and the coins earned.
SceneObject* Row(SceneObject* end, const std::string& name, const std::string& place, float y, SpriteRef bg) {
  const Art& a = art::Get();
  SceneObject* row = Rect(end, name, {0, y}, {580, 88});
  auto* im = row->AddBehaviour<Image>();
  SetPicture(im, std::move(bg));
  im->raycastTarget = false;
  if (!place.empty()) Label(row, "No", place, {-250, 0}, {60, 80}, 42, Art::kInk);
  Pic(row, "Level", {-180, 0}, {64, 64}, a.badges[0]);
  Label(row, "Name", "", {-10, 0}, {250, 80}, 36, Art::kInk, TextAlignment::MiddleLeft);
  Pic(row, "Coin", {150, 0}, {44, 44}, a.coin);
  Label(row, "Acquire", "0", {235, 0}, {100, 80}, 36, Art::kInk, TextAlignment::MiddleLeft);
  return row;
}

}  // namespace

void BuildResults(SceneObject* canvas, GameKernel& k) {
  const Art& a = art::Get();
  const RowArt& rows = Rows();
  SceneObject* end = Fill(canvas, "GameEnd");
  k.GameEnd = end;
  static const auto ctl = PopController();
  end->AddBehaviour<Animator>(ctl);
  end->AddBehaviour<ResultsLevelPanel>()->GK = &k;
  auto* dim = Fill(end, "Dim")->AddBehaviour<Image>();
  dim->color = Color(0.1f, 0.05f, 0.2f, 0.45f);  // catches taps: the course behind is finished
  Pic(end, "Panel", {0, -20}, {640, 1010}, a.panel, Color(1, 1, 1, 0.96f));

  k.win_gb = Banner(end, "win", {"YOU WIN!"}, {"胜利!"}, Art::kGold);
  k.great_gb = Banner(end, "great", {"GREAT!"}, {"太棒了!"}, Art::kSky);
  k.lose_gb = Banner(end, "lose", {"TRY AGAIN", "SO CLOSE!", "KEEP ROLLING", "NEXT TIME"},
                     {"再接再厉", "差一点点", "继续加油", "下次一定"}, Art::kAccent);

  // The results caption in both arts; Language shows one.
  Label(end, "Caption_en", "RESULTS", {0, 300}, {400, 50}, 32, Color(Art::kInk.r, Art::kInk.g, Art::kInk.b, 0.7f))
      ->Object()->SetActive(false);
  Label(end, "Caption_cn", "比赛结果", {0, 300}, {400, 50}, 32, Color(Art::kInk.r, Art::kInk.g, Art::kInk.b, 0.7f))
      ->Object()->SetActive(false);
  for (int i = 0; i < 5; ++i) {
    SceneObject* row = Row(end, "Row" + std::to_string(i), std::to_string(i + 1), 225.f - 98.f * static_cast<float>(i),
                           i == 0 ? rows.own : rows.plain);
    row->SetActive(false);
    k.GameRanKing.push_back(row);
  }
  // The player's own row when its place is below the five: the place in "RanKing/RanKing".
  SceneObject* last = Row(end, "PlayerLast", "", -285, rows.notWin);
  SceneObject* rank = Rect(last, "RanKing", {-250, 0}, {70, 80});
  Label(rank, "RanKing", "", {0, 0}, {70, 80}, 34, Art::kInk);
  Label(last, "Dots", ". . .", {0, 62}, {200, 36}, 36, Color(Art::kInk.r, Art::kInk.g, Art::kInk.b, 0.5f));
  last->SetActive(false);
  k.PlayerLast = last;
  k.PlayerNotWin = rows.notWin;

  // The level-progress panel of the results (its badges are children "level" and "nextlevel").
  SceneObject* lvl = Rect(end, "Level", {0, -375}, {600, 90});
  Image* back = Pic(lvl, "Bar", {0, 0}, {336, 30}, a.barBack, Color(0, 0, 0, 0.2f));
  Image* fill = Pic(back->Object(), "Fill", {0, 0}, {336, 30}, a.barFill);
  fill->type = ImageType::Filled;
  fill->fillMethod = FillMethod::Horizontal;
  k.LevelSlipeGame_im = fill;
  AddLevelNumber(back->Object(), 22);
  Pic(lvl, "level", {-220, 0}, {76, 76}, a.badges[0]);
  Pic(lvl, "nextlevel", {220, 0}, {76, 76}, a.badges[1]);
  lvl->SetActive(false);

  // The reward controls: after a finish and after a crash.
  for (const char* g : {"ItemWin", "ItemLose"}) {
    SceneObject* grp = Rect(end, g, {0, -455}, {600, 120});
    // The collect buttons carry lettered art, which Language picks (the win screen's and the lose screen's).
    const LetteredPair& art = std::string(g) == "ItemWin" ? Lettered().winButton : Lettered().loseButton;
    Button* one = Btn(grp, "One", "COLLECT", {-150, 0}, {260, 104}, Art::kMint, [&k] { k.AchieveMoney获取一倍金币(); });
    SetPicture(one->Object()->GetBehaviour<Image>(), art.sprites[0]);
    one->Object()->FindChild("Text")->AddBehaviour<Lettering>()->source = one->Object()->GetBehaviour<Image>();
    Button* three =
        Btn(grp, "Three", "x3", {150, 0}, {260, 104}, Art::kAccent, [&k] { k.AchieveMoney获取三倍金币(); }, 52);
    SceneObject* t = three->Object();
    if (SceneObject* cap = t->FindChild("Text"))
      if (auto* r = cap->GetBehaviour<UIRect>()) r->SetAnchoredPosition({30, 0});
    // The video mark: a screen with a play triangle.
    Image* v = Pic(t, "Video", {-55, 0}, {56, 40}, rows.video, Color::White());
    Pic(v->Object(), "Play", {2, 0}, {22, 22}, a.arrow, Art::kAccent);
    grp->SetActive(false);
    k.GameItem_gb.push_back(grp);
  }
  end->SetActive(false);
}

void BuildLevelUp(SceneObject* canvas, GameKernel& k) {
  const Art& a = art::Get();
  SceneObject* dlg = Fill(canvas, "LevelUp");
  auto* dim = Fill(dlg, "Dim")->AddBehaviour<Image>();
  dim->color = Color(0.1f, 0.05f, 0.2f, 0.6f);
  Pic(dlg, "Panel", {0, 0}, {580, 680}, a.panel);
  Pic(dlg, "Glow", {0, 60}, {300, 300}, a.disc, Color(Art::kGold.r, Art::kGold.g, Art::kGold.b, 0.35f));
  const ResultWords& w = Words();
  Label(dlg, "Title", w.levelUp, {0, 255}, {520, 90}, 68, Art::kGold);
  Pic(dlg, "T", {0, 60}, {210, 210}, a.badges[1]);
  Label(dlg, "Caption", w.levelCaption, {0, -85}, {520, 50}, 30, Art::kInk);
  Button* one = Btn(dlg, "One", "+200", {-135, -210}, {240, 110}, Art::kMint, nullptr, 44);
  Button* three = Btn(dlg, "Three", "+600", {135, -210}, {240, 110}, Art::kAccent, nullptr, 44);
  Pic(one->Object(), "Coin", {-78, 0}, {44, 44}, a.coin);
  Pic(three->Object(), "Coin", {-78, 0}, {44, 44}, a.coin);
  auto* lu = dlg->AddBehaviour<LevelUp>();
  lu->GK = &k;
  one->onClick.AddListener([lu] { lu->OneMoney一倍金币(); });
  three->onClick.AddListener([lu] { lu->ThreeMoney三倍金币(); });
  dlg->SetActive(false);
  k.LevelUp_gb = dlg;
}

}  // namespace scenes
