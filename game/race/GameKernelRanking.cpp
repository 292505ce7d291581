// GameKernel, ranking and race HUD: the one-bubble-pass ranking by remaining distance, the rank labels and
// crowns, the player's rank number, the progress bar with its markers, the leader catch-up bonus, and the
// menu's and the results' level-progress bars.
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/progression/GamePref.h"
#include "game/race/GameKernel.h"
#include "game/race/GameKernelRacers.h"

namespace {

void SetLabel(engine::SceneObject* o, std::string_view s) {
  if (!o) return;
  auto* t = o->GetBehaviour<engine::Text>();
  if (t && t->text != s) t->text.assign(s);
}

// "12" or "12th" without building a string.
std::string_view FormatInt(char (&buf)[32], long long v, std::string_view suffix = {}) {
  auto r = std::to_chars(buf, buf + 24, v);
  size_t n = static_cast<size_t>(r.ptr - buf);
  for (char c : suffix) buf[n++] = c;
  return std::string_view(buf, n);
}

void SetAnchored(engine::SceneObject* o, engine::Vec2 p) {
  if (!o) return;
  if (auto* r = o->GetBehaviour<engine::UIRect>()) r->SetAnchoredPosition(p);
}

// Whether `o` is still what `root->FindChild(path)` finds: each name on the path, up to the root, and nothing
// on the way going. (A racer's parts have names of their own among their siblings.)
bool StillAt(const engine::SceneObject* o, const engine::SceneObject* root, std::string_view path) {
  while (!path.empty()) {
    const size_t slash = path.rfind('/');
    const std::string_view part = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (!o || o->IsPendingDestroy() || o->Name() != part) return false;
    o = o->Parent();
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
  }
  return o == root;
}

// The descendant at `path`, as `root->FindChild(path)` finds it: looked up again only when the hierarchy
// changed since the last look. Parts that are `kept` then stay while they still stand at their path (a
// racer's parts have names of their own among their siblings).
engine::SceneObject* Remembered(PaiMing::Part& part, engine::SceneObject* root, std::string_view path,
                                bool kept = true) {
  const std::uint64_t version = engine::SceneObject::HierarchyVersion();
  engine::SceneObject* o = part.obj.Get();
  // The paths are literals: the same text mostly comes at the same address.
  const bool samePath = (part.path.data() == path.data() && part.path.size() == path.size()) || part.path == path;
  if (part.seen == version && part.root == root && samePath && (o || part.none)) return o;
  if (!kept || !o || !StillAt(o, root, path)) {
    o = root->FindChild(path);
    part.obj = o;
  }
  part.root = root;
  part.path = path;
  part.seen = version;
  part.none = o == nullptr;
  return o;
}

void SetCrown(PaiMing& e, bool on) {
  engine::SceneObject* c = e.Contestant.Get();
  if (!c) return;
  engine::SceneObject* crown = Remembered(e.PlayerPart, c, "Player", false) ? Remembered(e.Crown, c, "Player/crown")
                                                                              : Remembered(e.Crown, c, "AI/crown");
  if (crown && crown->ActiveSelf() != on) crown->SetActive(on);
}

}  // namespace

// ---- re-ranking ----

void GameKernel::Slipe排名系统() {
  char buf[32];
  for (size_t i = 0; i < RanKing.size(); ++i) {
    PaiMing& e = *RanKing[i];
    engine::SceneObject* c = e.Contestant.Get();
    if (!c) continue;
    engine::SceneObject* ai = Remembered(e.Moving, c, "AI", false);
    if (ai) {
      e.Dis = ai->Position().z;
    } else if (Remembered(e.PlayerPart, c, "Player", false)) {
      e.Dis = c->Position().z;
    }
    // A rename or a label taken away shows in the hierarchy's version; a rank that stays needs no new text.
    if (ai && (e.LabelledRank != i + 1 || e.LabelledAt != engine::SceneObject::HierarchyVersion())) {
      SetLabel(Remembered(e.RankLabel, c, "AI/Canvas/RanKing"), FormatInt(buf, static_cast<long long>(i + 1), "th"));
      SetLabel(Remembered(e.NameLabel, c, "AI/Canvas/name"), c->Name());
      e.LabelledRank = i + 1;
      e.LabelledAt = engine::SceneObject::HierarchyVersion();
    }
  }
  for (size_t i = 0; i + 1 < RanKing.size(); ++i) {
    if (ZhongPos - RanKing[i]->Dis > ZhongPos - RanKing[i + 1]->Dis) std::swap(RanKing[i], RanKing[i + 1]);
    SetCrown(*RanKing[i], i == 0);
  }
}

void GameKernel::PlayerRanKing玩家排名() {
  char buf[32];
  for (size_t i = 0; i < RanKing.size(); ++i)
    if (IsPlayerEntry(RanKing[i]->Contestant.Get()) && PlayerRanKing_text) {
      std::string_view s = FormatInt(buf, static_cast<long long>(i + 1));
      if (PlayerRanKing_text->text != s) PlayerRanKing_text->text.assign(s);
    }
}

// ---- progress bar ----

float GameKernel::BarCoordinate(double p, float pos1, float span) const {
  double f = p / Z;
  float frac = static_cast<float>(f);
  if (frac > 1.0f) frac = 1.0f;
  return span * frac + pos1;
}

void GameKernel::Player_And_AI玩家与AI行程条的位置(float pos1, float pos2, float pos3, bool isX) {
  GamePref& pref = GamePref::sInstance();
  if (TRACK_text) {
    char buf[32];
    std::string_view s = FormatInt(buf, pref.TRACK());
    if (TRACK_text->text != s) TRACK_text->text.assign(s);
  }
  if (Count记录一次终点到玩家的位置 == 0) {
    Count记录一次终点到玩家的位置 = 1;
    Z = ZhongPos - (Player ? Player->Position().z : 0.0f);
    SlipNo.clear();
    int n = pref.AINum();
    for (int i = 0; i < n && AINo; ++i) {
      engine::SceneObject* m = engine::Instantiate(*AINo, RanKinSlipe, true);
      m->SetLocalScale(engine::Vec3{1, 1, 1});
      SlipNo.push_back(m->GetBehaviour<engine::Image>());
    }
  }
  const float span = std::fabs(pos1) + std::fabs(pos2);
  auto place = [&](engine::SceneObject* o, double p) {
    float b = BarCoordinate(p, pos1, span);
    SetAnchored(o, isX ? engine::Vec2{b, pos3} : engine::Vec2{pos3, b});
  };
  if (me && Player) place(me->Object(), Player->Position().z);
  size_t j = 0;
  for (size_t i = 0; i < RanKing.size(); ++i) {
    if (IsPlayerEntry(RanKing[i]->Contestant.Get())) continue;
    if (j < SlipNo.size() && SlipNo[j]) {
      place(SlipNo[j]->Object(), RanKing[i]->Dis);
      size_t pic = i == 0 ? 0 : 1;
      if (pic < No1.size() && SlipNo[j]->sprite != No1[pic]) SlipNo[j]->sprite = No1[pic];
    }
    ++j;
  }
}

// ---- catch-up aid ----

void GameKernel::PlayerIsOne玩家第一() {
  if (RanKing.empty() || !IsPlayerEntry(RanKing[0]->Contestant.Get())) return;
  stime加速时间 += engine::Time::DeltaTime();
  float buff;
  if (stime加速时间 < 5) {
    buff = 0.6f;
  } else if (stime加速时间 < 10) {
    buff = 1.0f;
  } else if (stime加速时间 > 15) {
    buff = 1.2f;
  } else {
    return;
  }
  for (engine::SceneObject* ai : AIpool) kernel_racers::SetAIMoveBuff(ai, buff);
}

bool GameKernel::PlayerIsLast(engine::SceneObject* gb) const { return gb && gb->Name() != "Player"; }

// ---- level-progress bars ----

void GameKernel::Slipe段位升级系统() {
  GamePref& pref = GamePref::sInstance();
  if (Count对齐经验条 == 0) {
    if (pref.LevelUpNum_old() != pref.LevelUpNum()) pref.LevelUpNum_old(pref.LevelUpNum());
  } else if (GameWin_gb && GameWin_gb->ActiveInHierarchy()) {
    if (pref.LevelUpNum_old() < pref.LevelUpNum()) {
      if (liz && pref.LevelUpNum_old() < 5.0f) liz->SetActive(true);
      pref.LevelUpNum_old(pref.LevelUpNum_old() + 0.01f);
    } else {
      if (liz)
        if (auto* ps = liz->GetBehaviour<engine::ParticleSystem>()) ps->main.loop = false;
      if (pref.LevelUpNum_old() != pref.LevelUpNum()) pref.LevelUpNum_old(pref.LevelUpNum());
    }
  } else if (GameWin_gb) {
    GameWin_gb->SetActive(true);
  }
  if (LevelSlipe_im) LevelSlipe_im->SetFillAmount(pref.LevelUpNum_old() / 5.0f);
  Slipe段位升级_效果(-167.9f, 167.9f, 196.0f);
}

void GameKernel::Slipe段位升级_效果(float pos1, float pos2, float pos3) {
  float f = GamePref::sInstance().LevelUpNum_old() / 5.0f;
  if (f > 1.0f) f = 1.0f;
  SetAnchored(liz, engine::Vec2{(std::fabs(pos1) + std::fabs(pos2)) * f + pos1, pos3});
}

void GameKernel::Slipe段位升级系统_游戏() {
  if (!LevelSlipeGame_im) return;
  GamePref& pref = GamePref::sInstance();
  engine::SceneObject* o = LevelSlipeGame_im->Object();
  engine::SceneObject* g = o->Parent() ? o->Parent()->Parent() : nullptr;
  if (g) {
    g->SetActive(true);
    int level = pref.Level();
    auto badge = [&](const char* child, int sp) {
      engine::SceneObject* c = g->FindChild(child);
      auto* im = c ? c->GetBehaviour<engine::Image>() : nullptr;
      if (im && sp >= 0 && static_cast<size_t>(sp) < Level_sp.size()) im->sprite = Level_sp[static_cast<size_t>(sp)];
    };
    badge("level", level - 1);
    badge("nextlevel", level);
  }
  LevelSlipeGame_im->SetFillAmount(pref.LevelUpNum_old() / 5.0f);
}
