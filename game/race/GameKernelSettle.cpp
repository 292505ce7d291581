// GameKernel, end-of-race settlement: the banners, the five results rows and the player's separate row, the
// progress award and the obstacle unlock of a finish, the single and triple payouts (paid once per race),
// the tunnel advance, the timed return to a reloaded menu, and the in-place data reset.
#include <memory>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/config/KXLang.h"
#include "framework/platform/KXAd.h"
#include "game/progression/GamePool.h"
#include "game/progression/GamePref.h"
#include "game/progression/GameResources.h"
#include "game/race/GameKernel.h"
#include "game/race/Settle.h"
#include "game/racers/GameAI.h"

namespace {

// A race that ends in a crash puts the player behind everybody, whatever the distance it made.
constexpr double kCrashDistance = 9999999999999.0;

void Activate(engine::SceneObject* o) {
  if (o && !o->ActiveSelf()) o->SetActive(true);
}

void SetChildText(engine::SceneObject* row, std::string_view path, const std::string& s) {
  engine::SceneObject* c = row ? row->FindChild(path) : nullptr;
  auto* t = c ? c->GetBehaviour<engine::Text>() : nullptr;
  if (t && t->text != s) t->text = s;
}

void SetChildSprite(engine::SceneObject* row, std::string_view path, const engine::SpriteRef& sp) {
  engine::SceneObject* c = row ? row->FindChild(path) : nullptr;
  auto* im = c ? c->GetBehaviour<engine::Image>() : nullptr;
  if (im) im->sprite = sp;
}

bool IsPlayerContestant(const engine::SceneObject* c, const engine::SceneObject* player) {
  return c && (c == player || c->FindChild("Player"));
}

// Element 0 holds the English art, element 1 the Chinese art.
engine::SceneObject* InLanguage(const std::vector<engine::SceneObject*>& v) {
  size_t i = KXLang::IsCN_OR_TW() && GamePref::sInstance().IsCh() ? 1 : 0;
  if (i >= v.size()) i = 0;
  return v.empty() ? nullptr : v[i];
}

// Shows variant `v` ("0" to "3") of a lose banner and hides the others.
void ShowLoseVariant(engine::SceneObject* banner, int v) {
  if (!banner) return;
  for (int i = 0; i < 4; ++i)
    if (engine::SceneObject* c = banner->FindChild(std::to_string(i))) c->SetActive(i == v);
}

// The settlement's helpers with access to the controller's fields, kept out of the shared header.
struct Settlement {
  GameKernel& k;

  const engine::SpriteRef* Badge(int level) const {
    if (k.Level_sp.empty()) return nullptr;
    size_t i = level <= 1 ? 0 : static_cast<size_t>(level - 1);
    if (i >= k.Level_sp.size()) i = k.Level_sp.size() - 1;
    return &k.Level_sp[i];
  }

  int PlayerIndex() const {
    for (size_t i = 0; i < k.RanKing.size(); ++i)
      if (k.RanKing[i] && IsPlayerContestant(k.RanKing[i]->Contestant.Get(), k.Player)) return static_cast<int>(i);
    return -1;
  }

  // Row `row` from ranking entry `row`; the player's row pays and sets `money`.
  void FillRow(size_t row, bool playerWon) {
    if (row >= k.GameRanKing.size() || row >= k.RanKing.size() || !k.RanKing[row]) return;
    engine::SceneObject* r = k.GameRanKing[row];
    if (!r) return;
    Activate(r);
    engine::SceneObject* c = k.RanKing[row]->Contestant.Get();
    if (!c) return;
    SetChildText(r, "Name", c->Name());
    const int index = static_cast<int>(row);
    if (!IsPlayerContestant(c, k.Player)) {
      engine::SceneObject* aiObj = c->FindChild("AI");
      GameAI* ai = aiObj ? aiObj->GetBehaviour<GameAI>() : nullptr;
      int level = ai ? ai->Level : 1;
      if (const engine::SpriteRef* b = Badge(level)) SetChildSprite(r, "Level", *b);
      SetChildText(r, "Acquire", std::to_string(settle::PlaceReward(index, level)));
      return;
    }
    GamePref& pref = GamePref::sInstance();
    if (!playerWon)
      if (auto* bg = r->GetBehaviour<engine::Image>()) bg->sprite = k.PlayerNotWin;
    SetChildText(r, "Name", pref.PlayerName().value_or("Player"));
    if (const engine::SpriteRef* b = Badge(pref.Level())) SetChildSprite(r, "Level", *b);
    k.money = settle::PlaceReward(index, pref.Level());
    SetChildText(r, "Acquire", std::to_string(k.money));
  }

  void FillFive(bool playerWon) {
    for (size_t i = 0; i < 5; ++i) FillRow(i, playerWon);
  }

  // The separate row for a player placed sixth or lower.
  void ShowPlayerLast(bool withBadge) {
    engine::SceneObject* r = k.PlayerLast;
    if (!r) return;
    Activate(r);
    GamePref& pref = GamePref::sInstance();
    SetChildText(r, "Name", pref.PlayerName().value_or("Player"));
    SetChildText(r, "RanKing/RanKing", std::to_string(k.Count玩家排名 + 1) + "th");
    k.money = settle::PlaceReward(5, pref.Level());
    SetChildText(r, "Acquire", std::to_string(k.money));
    if (withBadge)
      if (const engine::SpriteRef* b = Badge(pref.Level())) SetChildSprite(r, "Level", *b);
  }

  void PlayLose() {
    if (GamePref::sInstance().IsMusic()) GamePool::lose失败音乐(&k);
  }

  // ---- a crash ----
  void Crash() {
    GamePref& pref = GamePref::sInstance();
    if (k.GameItem_gb.size() > 1) Activate(k.GameItem_gb[1]);
    if (k.Count音乐播放一次 == 0) {
      int v = engine::Random::Range(0, 4);
      engine::SceneObject* banner = InLanguage(k.lose_gb);
      ShowLoseVariant(banner, v);
      Activate(banner);
      PlayLose();
      k.Count音乐播放一次 = 1;
      engine::Log::Info("死亡5");
    }
    // The player goes last: its entry is replaced by one at the crash distance at the end of the list (only
    // rebuilt when it is not there yet, so the panel's steady frames make nothing new).
    int at = PlayerIndex();
    const bool inPlace = at >= 0 && static_cast<size_t>(at) + 1 == k.RanKing.size() &&
                         k.RanKing[static_cast<size_t>(at)]->Dis == kCrashDistance;
    if (!inPlace && k.Player) {
      if (at >= 0) k.RanKing.erase(k.RanKing.begin() + at);
      k.RanKing.push_back(std::make_shared<PaiMing>(k.Player, kCrashDistance));
    }
    k.Count玩家排名 = static_cast<int>(k.RanKing.size()) - 1;
    if (pref.AINum() + 1 <= 5) {
      FillFive(false);
    } else {
      FillFive(false);
      ShowPlayerLast(false);
      engine::Log::Debug("哦i哦i哦i");
      engine::Log::Debug(std::to_string(k.Count玩家排名));
      engine::Log::Debug("pppppp");
    }
  }

  // ---- a finish ----
  void Finish() {
    GamePref& pref = GamePref::sInstance();
    const bool chinese = KXLang::IsCN_OR_TW() && pref.IsCh();
    const int place = PlayerIndex();
    if (place == 0 || place == 1 || place == 2) {
      if (k.Count音乐播放一次 == 0) {
        k.Count音乐播放一次 = 1;
        if (pref.IsMusic()) GamePool::win胜利音乐(&k);
        Activate(InLanguage(place == 0 ? k.win_gb : k.great_gb));
        if (place == 0) engine::Log::Info(chinese ? "胜利3" : "胜利4");
        else engine::Log::Info(chinese ? "胜利1" : "胜利2");
      }
    } else {
      engine::SceneObject* banner = InLanguage(k.lose_gb);
      if (k.Count失败随机次数 == 0) {
        k.Count失败随机次数 = 1;
        ShowLoseVariant(banner, engine::Random::Range(0, 4));
      }
      if (k.Count音乐播放一次 == 0) {
        k.Count音乐播放一次 = 1;
        PlayLose();
        Activate(banner);
      }
      engine::Log::Debug(chinese ? "失败1" : "失败2");
    }
    if (k.shanchu == 0) {
      k.shanchu = 1;
      k.ZA解锁();
    }
    if (!k.GameItem_gb.empty()) Activate(k.GameItem_gb[0]);
    if (k.Count游戏结束数据计算 != 0) return;
    k.Count游戏结束数据计算 = 1;

    // The racer is told apart by its own object, not by its name: an AI racer may carry the same name.
    if (place >= 0) {
      float award = settle::ProgressAward(place);
      if (award > 0) pref.LevelUpNum(pref.LevelUpNum() + award);
    }
    if (place == 0) {
      FillFive(true);
      engine::Log::Debug("我应该赋值了");
      return;
    }
    k.Count玩家排名 = place;
    engine::Log::Debug("我执行了2");
    if (place <= 4) {
      engine::Log::Debug("我执行了3");
      engine::Log::Debug(std::to_string(k.RanKing.size()));
      for (size_t i = 0; i < 5; ++i) engine::Log::Debug("i++" + std::to_string(i));
      FillFive(false);
    } else {
      FillFive(false);
      ShowPlayerLast(true);
      engine::Log::Debug("我执行了4");
    }
  }

  GameResources* Resources() {
    if (!k.GR) k.GR = k.Object()->GetBehaviour<GameResources>();
    return k.GR;
  }

  // The coins fly inside the results panel's canvas.
  void ThrowCoins(int countArea) {
    if (GameResources* gr = Resources()) gr->ThrowCoins(countArea, k.GameEnd ? k.GameEnd->Parent() : nullptr);
  }

  // The tunnel scenery of the next race, when this payout comes with a level-up waiting.
  void TunnelAdvance() {
    GamePref& pref = GamePref::sInstance();
    if (pref.LevelUpNum() < 5.0f) return;
    // Compared before adding: a saved index at the top of the int range must not overflow.
    const int cur = pref.TunnleNum();
    int n = cur >= 0 && cur < static_cast<int>(k.Tunnles.size()) - 1 ? cur + 1 : 0;
    pref.TunnleNum(n);
  }

  void Pay(std::int64_t coins) {
    GamePref& pref = GamePref::sInstance();
    pref.MoneyNum(settle::AddCoins(pref.MoneyNum().value_or("0"), coins));
  }
};

}  // namespace

void GameKernel::GameEndsettle游戏结束结算() {
  Activate(GameEnd);
  Settlement s{*this};
  if (Gc == GameCondition::GameOver) s.Crash();
  else if (Gc == GameCondition::GameWin) s.Finish();
}

void GameKernel::AchieveMoney获取一倍金币() {
  if (Count获取一次 != 0) return;
  Count获取一次 = 1;
  if (GamePref::sInstance().IsMusic()) GamePool::BtnDown点击按钮(this);
  Settlement s{*this};
  s.ThrowCoins(4);
  s.Pay(money);
  s.TunnelAdvance();
  Count对齐经验条 = 1;
  StartRoutine(loadScen场景跳());
}

void GameKernel::AchieveMoney获取三倍金币() {
  KXAd* ad = KXAd::sInstance();
  if (!ad->RewardAdIsReady()) return;
  // The answer comes later, maybe after the menu was reloaded: it pays only while this controller lives.
  engine::Handle<GameKernel> self(this);
  ad->RewardAdShow([self](bool) {
    GameKernel* k = self.Get();
    if (!k || k->Count获取一次 != 0) return;
    if (GamePref::sInstance().IsMusic()) GamePool::BtnDown点击按钮(k);
    Settlement s{*k};
    s.ThrowCoins(5);
    s.Pay(static_cast<std::int64_t>(3 * k->money));
    s.TunnelAdvance();
    Count对齐经验条 = 1;
    k->StartRoutine(k->loadScen场景跳());
    k->Count获取一次 = 1;
  });
}

engine::Routine GameKernel::loadScen场景跳() {
  co_await engine::WaitSeconds(1.5);
  Gc = GameCondition::main;
  engine::Engine::Get().Scenes().Load("main");
}

void GameKernel::Information数据重置() {
  Count玩家排名 = -99;
  AInewpos = 100;
  Count游戏结束数据计算 = 0;
  Count记录一次终点到玩家的位置 = 0;
  Count倒计时显示 = 0;
  NowZANum = 0;
  NowAINum = 0;
  Stime倒计时 = kCountdownFrom;
  newPos = 800;
  if (Player) {
    Player->SetPosition(engine::Vec3{0, -27, 130});
    Player->SetRotation(engine::Quat{});
  }
  for (engine::SceneObject* ai : AIpool)
    if (ai) engine::Destroy(ai);
  AIpool.clear();
  RanKing.clear();
  if (ZhongDian_gb) ZhongDian_gb->SetPosition(engine::Vec3{0, 0, -500});
}
