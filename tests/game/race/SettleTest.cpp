// The end-of-race settlement in the real main scene: place rewards by level, banners in both arts, the five
// rows and the player's separate row after a finish and after a crash, the progress award and the unlock,
// the single and triple payouts (paid once), the tunnel advance, the return to a reloaded menu that then
// animates its level bar, and the in-place data reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDriver.h"
#include "framework/config/KXLang.h"
#include "framework/platform/KXAd.h"
#include "framework/platform/KXEmptyImpl.h"
#include "framework/platform/KXImpl.h"
#include "game/progression/AddMoneyAnimatoion.h"
#include "game/progression/GamePref.h"
#include "game/race/GameKernel.h"
#include "game/race/Settle.h"
#include "game/racers/GameAI.h"
#include "game/startup/GameGlobalInit.h"
#include "scenes/Boot.h"
#include "scenes/GameScenes.h"
#include "scenes/ResultsUI.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::SceneObject;

// The expected rows fit a first-place pay of 100 plus 10 for each level above 1, of which the
// lower places take 80, 50, 30, 20 and then 2 percent with the fraction dropped. At level 25 the
// base is 340, so fourth place gets 102 and sixth gets 6 out of 6.8.
TEST(SettleRules, PlaceRewardsByPlaceAndLevel) {
  struct Case {
    int level;
    int rewards[7];  // indices 0 to 6
  } cases[] = {
      {1, {100, 80, 50, 30, 20, 2, 2}},
      {2, {110, 88, 55, 33, 22, 2, 2}},
      {25, {340, 272, 170, 102, 68, 6, 6}},
  };
  for (const Case& c : cases)
    for (int i = 0; i < 7; ++i) EXPECT_EQ(settle::PlaceReward(i, c.level), c.rewards[i]) << c.level << " " << i;
  // Progress goes to the first three places, at indices 0 to 2; fourth place already earns none,
  // although it is still paid coins.
  EXPECT_FLOAT_EQ(settle::ProgressAward(0), 1.0f);
  EXPECT_FLOAT_EQ(settle::ProgressAward(1), 0.5f);
  EXPECT_FLOAT_EQ(settle::ProgressAward(2), 0.2f);
  EXPECT_FLOAT_EQ(settle::ProgressAward(3), 0.0f);
}

// Balances travel as decimal strings, may be negative and may exceed 32 bits. The last sum would
// pass the largest signed 64-bit value by 93, and the result must stop at that maximum instead of
// turning negative.
TEST(SettleRules, BalanceArithmeticIsSixtyFourBitAndDoesNotWrap) {
  EXPECT_EQ(settle::AddCoins("0", 100), "100");
  EXPECT_EQ(settle::AddCoins("9000000000", 300), "9000000300");
  EXPECT_EQ(settle::AddCoins("-5", 2), "-3");
  EXPECT_EQ(settle::AddCoins("9223372036854775800", 100), "9223372036854775807");
}

// A rewarded-ad service whose fill the test sets; the orchestrator answers it later by itself.
struct FillAD : IKXAD {
  // Starts false, so a test that wants an ad must set it before pressing the triple button.
  bool loaded = false;
  int shown = 0;
  void BannerAdShow(bool) override {}
  void BannerAdDestroy() override {}
  bool RewardAdIsReady() override { return loaded; }
  // Drops its callback and merely counts the call, so no reward can arrive from inside it. That
  // lets the triple test see an unchanged balance first and the payout some frames later.
  void RewardAdShow(KXBoolAction) override { ++shown; }
  bool PageAdIsReady() override { return false; }
  void __不要直接调用PageAdShowNow立刻无条件显示(KXBoolAction) override {}
};
using FillBinding = KXImpl<FillAD, KXEmptyLog, KXEmptyRATE, KXEmptyMoreApps>;

// Boots the game with a fake ad service, then leaves each test to call StartRace, which loads a
// fresh main scene and fills `k`, and End, which forces a finishing order and settles it. The
// tests read the result from the scene objects `k` points to and from the saved preferences.
// Preferences outlive a scene load, so a test that runs several races carries them from one to the
// next unless it sets them again.
class SettleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KXInterface::SetInstanceForTests(std::make_unique<FillBinding>());
    // KXInterface has taken ownership of the binding, so this is a borrowed pointer, fetched back
    // from it and usable until TearDown replaces the instance.
    ad = dynamic_cast<FillAD*>(KXInterface::sInstance()->ad());
    // A static counter keeps its value from one test to the next in the same process; the single
    // payout test expects exactly 1 after its payout and needs this start from 0.
    GameKernel::Count对齐经验条 = 0;
    GamePref::sInstance().IsMusic(false);
    std::string bootError;
    ASSERT_TRUE(scenes::Boot(w.E(), scenes::ForTests(), bootError)) << bootError;
    // Start-up has chosen its language before a case sets its own, as --lang does after it.
    GameGlobalInit::Init();
  }
  // The service and the language are process-wide, so both are put back here; otherwise the
  // language chosen by the Chinese art test would reach the tests after it.
  void TearDown() override {
    KXInterface::SetInstanceForTests(nullptr);
    KXLang::Reset();
  }

  GamePref& Pref() { return GamePref::sInstance(); }

  // A race at `level` with `ai` AI racers, counting down.
  void StartRace(int ai, int level = 1) {
    Pref().Level(level);
    // Loading the scene again gives a new GameKernel, which is why `k` is looked up afresh for
    // each race and a pointer from an earlier one must not be used.
    ASSERT_TRUE(w.E().Scenes().Load("main"));
    w.Step(2);
    k = GameKernel::Find();
    ASSERT_NE(k, nullptr);
    // The racer count has to be set before the start call below, because the ranking is expected
    // to hold one entry per AI racer plus the player: 4 gives 5 entries.
    Pref().AINum(ai);
    k->GameStart点击了任意键();
    ASSERT_TRUE(w.StepUntil([&] { return k->Gc == GameCondition::Count_down; }, 10));
    ASSERT_EQ(k->RanKing.size(), static_cast<size_t>(ai + 1));
  }

  // Ends the race with the player on ranking index `index`, the other racers keeping their order, and
  // settles twice (the operation runs every frame).
  void End(GameCondition gc, int index) {
    auto& r = k->RanKing;
    auto it = std::find_if(r.begin(), r.end(), [&](auto& e) { return e->Contestant.Get() == k->Player; });
    ASSERT_NE(it, r.end());
    // Copied before the erase, which invalidates the iterator. The index then counts places in the
    // list without the player: with five racers and the player leading, index 3 moves the three
    // racers behind it up one place and puts the player fourth. Valid values run from 0 to the
    // number of AI racers, the last one appending.
    auto entry = *it;
    r.erase(it);
    r.insert(r.begin() + index, entry);
    // No frame is stepped between the reordering and the settlement, so the scene gets no chance
    // to rank the racers by their positions again.
    k->Gc = gc;
    k->GameEndsettle游戏结束结算();
    k->GameEndsettle游戏结束结算();
  }

  std::string TextAt(SceneObject* row, const char* path) {
    SceneObject* o = row ? row->FindChild(path) : nullptr;
    auto* t = o ? o->GetBehaviour<engine::Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  // The background is the Image on the row itself, the badge the one on its "Level" child. Both
  // helpers dereference what they look up, so the row must be complete.
  const engine::SpriteRef& Background(SceneObject* row) { return row->GetBehaviour<engine::Image>()->sprite; }
  const engine::SpriteRef& Badge(SceneObject* row) { return row->FindChild("Level")->GetBehaviour<engine::Image>()->sprite; }
  std::string PlayerName() { return Pref().PlayerName().value_or(""); }
  // Counts each child's own active flag, so the result does not depend on whether the banner above
  // it is shown.
  int ActiveVariants(SceneObject* banner) {
    int n = 0;
    for (const char* v : {"0", "1", "2", "3"}) n += banner->FindChild(v)->ActiveSelf() ? 1 : 0;
    return n;
  }

  // The coin flight a payout threw into the results' canvas: its reward kind, or -1 when none flies.
  int CoinFlight() {
    // The flight is looked up beside the results panel, as a child of the same parent, and through
    // the current `k`; it cannot be asked for once the menu has replaced that scene.
    SceneObject* fx = k->GameEnd->Parent()->FindChild("AddMoneyAnimation");
    auto* a = fx ? fx->GetBehaviour<AddMoneyAnimatoion>() : nullptr;
    return a ? a->Count区域 : -1;
  }

  testing_support::TestWorld w;
  // Null until StartRace, not owned, and stale once a payout has brought back the menu.
  GameKernel* k = nullptr;
  FillAD* ad = nullptr;
};

TEST_F(SettleTest, FinishByPlaceShowsItsBannerRowsProgressAndReward) {
  struct Case {
    int index;
    const char* banner;  // "win", "great" or "lose"
    float progress;
    int money;
  } cases[] = {{0, "win", 1.0f, 100}, {1, "great", 0.5f, 80}, {2, "great", 0.2f, 50}, {3, "lose", 0.0f, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // The award adds to a saved number, so the 1.0 of the first case would still be there in the
    // second without this.
    Pref().LevelUpNum(0);
    // Taken as a baseline rather than reset, as every finish raises it by one, including the
    // fourth place that earns no progress.
    int unlocks = Pref().Count障碍解锁顺序();
    StartRace(4);
    End(GameCondition::GameWin, c.index);
    EXPECT_TRUE(k->GameEnd->ActiveSelf());
    EXPECT_TRUE(k->GameItem_gb[0]->ActiveSelf());
    EXPECT_FALSE(k->GameItem_gb[1]->ActiveSelf());
    std::string b = c.banner;
    EXPECT_EQ(k->win_gb[0]->ActiveSelf(), b == "win");
    EXPECT_EQ(k->great_gb[0]->ActiveSelf(), b == "great");
    EXPECT_EQ(k->lose_gb[0]->ActiveSelf(), b == "lose");
    if (b == "lose") {
      EXPECT_EQ(ActiveVariants(k->lose_gb[0]), 1);
    }
    // Index 1 holds the Chinese art, which must stay hidden here because this test does not choose
    // Chinese.
    EXPECT_FALSE(k->win_gb[1]->ActiveSelf() || k->great_gb[1]->ActiveSelf() || k->lose_gb[1]->ActiveSelf());
    // Awarded and unlocked once, although the settlement ran twice.
    EXPECT_FLOAT_EQ(Pref().LevelUpNum(), c.progress);
    EXPECT_EQ(Pref().Count障碍解锁顺序(), unlocks + 1);
    EXPECT_EQ(k->money, c.money);
    for (int i = 0; i < 5; ++i) {
      SceneObject* row = k->GameRanKing[static_cast<size_t>(i)];
      EXPECT_TRUE(row->ActiveSelf());
      if (i == c.index) {
        EXPECT_EQ(TextAt(row, "Name"), PlayerName());
        EXPECT_EQ(TextAt(row, "Acquire"), std::to_string(c.money));
        // The player's own row takes the PlayerNotWin background in every place but the first, so
        // the comparison is expected to be false for index 0 and true for the others.
        EXPECT_EQ(Background(row) == k->PlayerNotWin, c.index != 0);
        EXPECT_EQ(Badge(row), k->Level_sp[0]);
      } else {
        EXPECT_NE(TextAt(row, "Name"), PlayerName());
        EXPECT_NE(Background(row), k->PlayerNotWin);
        // An AI's row shows what its place pays at its own level.
        SceneObject* racer = k->RanKing[static_cast<size_t>(i)]->Contestant.Get();
        // The GameAI sits on the "AI" child of the ranked object, not on that object itself.
        int level = racer->FindChild("AI")->GetBehaviour<GameAI>()->Level;
        EXPECT_EQ(TextAt(row, "Acquire"), std::to_string(settle::PlaceReward(i, level)));
        // Badges are stored from level 1 at index 0. The lower bound lets level 0 share that first
        // badge and keeps a negative index from turning into a huge size_t.
        EXPECT_EQ(Badge(row), k->Level_sp[static_cast<size_t>(std::max(level - 1, 0))]) << level;
      }
    }
    EXPECT_FALSE(k->PlayerLast->ActiveSelf());
    // A win leaves the place at -99, the same value the data reset writes; other places are stored
    // counting from 0, so second place reads 1.
    EXPECT_EQ(k->Count玩家排名, c.index == 0 ? -99 : c.index);
  }
}

// The rows cover ranking indices 0 to 4. The first case puts the player at index 6 with one racer
// still behind, the second at index 5 as the very last, just one place below the rows.
TEST_F(SettleTest, FinishBelowTheFiveRowsUsesTheSeparateRow) {
  struct Case {
    int ai, index;
    const char* place;
  } cases[] = {{7, 6, "7th"}, {5, 5, "6th"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    StartRace(c.ai);
    End(GameCondition::GameWin, c.index);
    for (size_t i = 0; i < 5; ++i) EXPECT_NE(TextAt(k->GameRanKing[i], "Name"), PlayerName());
    ASSERT_TRUE(k->PlayerLast->ActiveSelf());
    EXPECT_EQ(TextAt(k->PlayerLast, "RanKing/RanKing"), c.place);
    EXPECT_EQ(TextAt(k->PlayerLast, "Name"), PlayerName());
    EXPECT_EQ(TextAt(k->PlayerLast, "Acquire"), "2");
    EXPECT_EQ(k->PlayerLast->FindChild("Level")->GetBehaviour<engine::Image>()->sprite, k->Level_sp[0]);
    EXPECT_EQ(k->money, 2);
    EXPECT_FLOAT_EQ(Pref().LevelUpNum(), 0.0f);
  }
}

// At level 25 the first-place pay is 340 and fourth place takes 30 percent of it, 102. The badge
// index is the level less one, 24.
TEST_F(SettleTest, RewardFollowsThePlayersLevel) {
  StartRace(4, 25);
  End(GameCondition::GameWin, 3);
  EXPECT_EQ(k->money, 102);
  EXPECT_EQ(TextAt(k->GameRanKing[3], "Acquire"), "102");
  EXPECT_EQ(Badge(k->GameRanKing[3]), k->Level_sp[24]);
}

// Both cases start with the player leading, so the last place must come from the settlement. With
// 4 AI racers that is index 4, which still fits the rows and pays 20; with 6 it is index 6, which
// needs the separate row and pays 2.
TEST_F(SettleTest, CrashPutsThePlayerLastWithoutProgressTunnelOrUnlock) {
  struct Case {
    int ai;
    bool separate;
    int money;
  } cases[] = {{4, false, 20}, {6, true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ai);
    int unlocks = Pref().Count障碍解锁顺序();
    StartRace(c.ai);
    End(GameCondition::GameOver, 0);  // leading when it crashed
    // The player's entry is moved, neither dropped nor doubled, even though End settles twice.
    ASSERT_EQ(k->RanKing.size(), static_cast<size_t>(c.ai + 1));
    EXPECT_EQ(k->RanKing.back()->Contestant.Get(), k->Player);
    EXPECT_EQ(k->Count玩家排名, c.ai);
    EXPECT_TRUE(k->GameItem_gb[1]->ActiveSelf());
    EXPECT_FALSE(k->GameItem_gb[0]->ActiveSelf());
    // The lose banner shows with sound off, one variant of it.
    EXPECT_TRUE(k->lose_gb[0]->ActiveSelf());
    EXPECT_EQ(ActiveVariants(k->lose_gb[0]), 1);
    EXPECT_EQ(k->money, c.money);
    EXPECT_EQ(k->PlayerLast->ActiveSelf(), c.separate);
    if (c.separate) {
      EXPECT_EQ(TextAt(k->PlayerLast, "RanKing/RanKing"), "7th");
      EXPECT_EQ(TextAt(k->PlayerLast, "Acquire"), "2");
      for (size_t i = 0; i < 5; ++i) EXPECT_NE(TextAt(k->GameRanKing[i], "Name"), PlayerName());
    } else {
      EXPECT_EQ(TextAt(k->GameRanKing[4], "Name"), PlayerName());
      EXPECT_EQ(TextAt(k->GameRanKing[4], "Acquire"), "20");
      EXPECT_EQ(Background(k->GameRanKing[4]), k->PlayerNotWin);
    }
    EXPECT_FLOAT_EQ(Pref().LevelUpNum(), 0.0f);
    // A finish in any tested place unlocks one more, so an unchanged count is what tells a crash
    // from a poor finish.
    EXPECT_EQ(Pref().Count障碍解锁顺序(), unlocks);
    EXPECT_EQ(Pref().TunnleNum(), 0);
  }
}

TEST_F(SettleTest, ChineseArtWhenTheLanguageIsChineseAndTheSettingAllowsIt) {
  struct Case {
    LangType lang;
    bool isCh;
    GameCondition gc;
    int index;
    const char* banner;
    size_t art;  // 0 English, 1 Chinese
  } cases[] = {
      {LangType::cn, true, GameCondition::GameWin, 0, "win", 1},
      {LangType::tw, true, GameCondition::GameWin, 1, "great", 1},
      {LangType::cn, true, GameCondition::GameWin, 3, "lose", 1},
      {LangType::cn, true, GameCondition::GameOver, 0, "lose", 1},
      {LangType::cn, false, GameCondition::GameWin, 0, "win", 0},
      {LangType::en, true, GameCondition::GameOver, 0, "lose", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.banner) + " " + std::to_string(c.art) + " " + std::to_string(c.isCh));
    // Language and setting are both in place before the scene loads and the race settles. The
    // Chinese art needs the two together: Chinese with the setting off and English with it on both
    // fall back to index 0.
    KXLang::SetLangType(c.lang);
    Pref().IsCh(c.isCh);
    StartRace(4);
    End(c.gc, c.index);
    const std::string b = c.banner;
    const auto& shown = b == "win" ? k->win_gb : b == "great" ? k->great_gb : k->lose_gb;
    EXPECT_TRUE(shown[c.art]->ActiveSelf());
    EXPECT_FALSE(shown[1 - c.art]->ActiveSelf());
    if (b == "lose") {
      EXPECT_EQ(ActiveVariants(shown[c.art]), 1);
    }
  }
}

TEST_F(SettleTest, LoseBannerPicksAmongItsFourVariants) {
  StartRace(4);
  End(GameCondition::GameWin, 3);
  std::set<std::string> seen;
  for (int i = 0; i < 60; ++i) {
    // These two counters keep a settled race from drawing its lose banner again; clearing them
    // makes the next call pick anew. If the draw is even, the chance that 60 picks miss one of the
    // four variants is about one in eight million.
    k->Count失败随机次数 = k->Count音乐播放一次 = 0;
    k->GameEndsettle游戏结束结算();
    // Checked after each draw, since the variant picked before has to be hidden when another one
    // is shown.
    ASSERT_EQ(ActiveVariants(k->lose_gb[0]), 1);
    for (const char* v : {"0", "1", "2", "3"})
      if (k->lose_gb[0]->FindChild(v)->ActiveSelf()) seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(SettleTest, SingleButtonTwicePaysOnceThenTheMenuIsReloaded) {
  StartRace(4);
  End(GameCondition::GameWin, 0);
  w.Step(40);  // the panel opens
  ASSERT_TRUE(engine::UIDriver::Tap(scenes::kCollectWinControl));
  w.Step(3);
  EXPECT_EQ(Pref().MoneyNum().value_or(""), "100");
  // The flight's kind tells the two payouts apart: 4 for the single one, 5 for the triple one.
  EXPECT_EQ(CoinFlight(), 4);
  // A second press, made by a direct call, must add neither coins nor another count to the static
  // counter below.
  k->AchieveMoney获取一倍金币();
  EXPECT_EQ(Pref().MoneyNum().value_or(""), "100");
  EXPECT_EQ(GameKernel::Count对齐经验条, 1);
  // The menu load destroys this kernel, so a handle that turns null is used to watch for it
  // instead of the raw pointer.
  engine::Handle<GameKernel> old(k);
  w.Step(80);  // 1.5 s after the payout, not yet
  EXPECT_TRUE(old.Get());
  // At 60 frames a second the payout is at most 83 frames or about 1.38 s old here, just short of
  // the 1.5 s. The limit of 30 more frames allows the reload until about 1.88 s.
  ASSERT_TRUE(w.StepUntil([&] { return !old.Get(); }, 30));
  w.Step(2);
  GameKernel* fresh = GameKernel::Find();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->Gc, GameCondition::main);
  EXPECT_EQ(Pref().MoneyNum().value_or(""), "100");
  // The fresh menu animates its level bar from the progress the race started with up to the new progress.
  w.Step(20);
  ASSERT_TRUE(fresh->GameWin_gb->ActiveInHierarchy());
  const float shown = Pref().LevelUpNum_old();
  // The bounds catch the animation midway: a value still near 0 would mean it never began, and 1
  // that it jumped straight to the end.
  EXPECT_GT(shown, 0.05f);
  EXPECT_LT(shown, 1.0f);
  // The bar is full at a progress of 5, so the finished value of 1 fills a fifth of it.
  EXPECT_NEAR(fresh->LevelSlipe_im->FillAmount(), shown / 5.0f, 1e-4);
  w.Step(120);
  EXPECT_FLOAT_EQ(Pref().LevelUpNum_old(), 1.0f);
}

// Third place at level 1 pays 50, so the triple payout is 150. Until the answer arrives there must
// be neither coins nor a flight.
TEST_F(SettleTest, TripleButtonPaysThreeTimesWhenTheAdAnswers) {
  ad->loaded = true;
  StartRace(4);
  End(GameCondition::GameWin, 2);
  k->AchieveMoney获取三倍金币();
  EXPECT_EQ(ad->shown, 1);
  EXPECT_EQ(Pref().MoneyNum().value_or(""), "0") << "the answer comes later";
  EXPECT_EQ(CoinFlight(), -1);
  w.Step(2);
  EXPECT_EQ(Pref().MoneyNum().value_or(""), "150");
  EXPECT_EQ(CoinFlight(), 5);
  // This is the latch both payouts share: it is 1 once one of them has paid, and the single button
  // below then adds nothing.
  EXPECT_EQ(k->Count获取一次, 1);
  k->AchieveMoney获取一倍金币();
  EXPECT_EQ(Pref().MoneyNum().value_or(""), "150");
}

// With no ad ready the latch must stay at 0, or the player would lose the single payout as well;
// the last press proves it still pays 100.
TEST_F(SettleTest, TripleButtonWithNoAdChangesNothing) {
  StartRace(4);
  End(GameCondition::GameWin, 0);
  k->AchieveMoney获取三倍金币();
  w.Step(5);
  EXPECT_EQ(ad->shown, 0);
  EXPECT_EQ(Pref().MoneyNum().value_or(""), "0");
  EXPECT_EQ(k->Count获取一次, 0);
  k->AchieveMoney获取一倍金币();
  EXPECT_EQ(Pref().MoneyNum().value_or(""), "100");
}

// The ad is already under way when the single button pays and takes the latch, so the late answer
// must find it taken and leave the balance at 100.
TEST_F(SettleTest, TripleAnswerAfterTheSinglePayoutPaysNothing) {
  ad->loaded = true;
  StartRace(4);
  End(GameCondition::GameWin, 0);
  k->AchieveMoney获取三倍金币();
  k->AchieveMoney获取一倍金币();
  w.Step(3);
  EXPECT_EQ(Pref().MoneyNum().value_or(""), "100");
}

// A progress of 5 or more moves on by one scenery, and 7.5 still by just one, while 4.9 stays. The
// last scenery is followed by 0, and a stored number outside the list also ends at 0, including
// the largest int, where adding one first would overflow.
TEST_F(SettleTest, PayoutWithALevelUpWaitingMovesToTheNextSceneryAndWraps) {
  StartRace(4);
  const int last = static_cast<int>(k->Tunnles.size()) - 1;
  // With fewer than two sceneries the case that starts at `last - 1` would begin below 0.
  ASSERT_GE(last, 1);
  struct Case {
    float progress;
    int from, to;
  } cases[] = {{5.0f, 0, 1},           {5.0f, last, 0}, {7.5f, last - 1, last}, {4.9f, 0, 0},
               {5.0f, INT32_MAX, 0}, {5.0f, -7, 0}};  // a save written outside the game
  for (const Case& c : cases) {
    Pref().LevelUpNum(c.progress);
    Pref().TunnleNum(c.from);
    // Opens the latch again so that each case can pay out within the same race.
    k->Count获取一次 = 0;
    k->AchieveMoney获取一倍金币();
    EXPECT_EQ(Pref().TunnleNum(), c.to) << c.progress << " " << c.from;
  }
}

TEST_F(SettleTest, DataResetPutsTheCourseAndRacersBackInPlace) {
  StartRace(6);
  // Handles are taken before the reset because it empties the pool, and they are the means left to
  // see that the racers themselves are gone.
  std::vector<engine::Handle<SceneObject>> ais(k->AIpool.begin(), k->AIpool.end());
  ASSERT_EQ(ais.size(), 6u);
  // From here to the reset, state is moved off its starting values, so that a field the reset
  // skips would show.
  k->Count玩家排名 = 3;
  k->Count游戏结束数据计算 = k->Count记录一次终点到玩家的位置 = k->Count倒计时显示 = 1;
  k->Stime倒计时 = 2.5f;
  k->Player->SetPosition(engine::Vec3{3, -20, 900});
  k->Player->SetRotation(engine::Quat::AngleAxis(40, {0, 0, 1}));

  k->Information数据重置();
  EXPECT_EQ(k->Gc, GameCondition::Count_down);
  EXPECT_EQ(k->Count玩家排名, -99);
  EXPECT_EQ(k->AInewpos, 100);
  EXPECT_EQ(k->Count游戏结束数据计算 + k->Count记录一次终点到玩家的位置 + k->Count倒计时显示, 0);
  EXPECT_EQ(k->NowZANum + k->NowAINum, 0);
  EXPECT_FLOAT_EQ(k->Stime倒计时, 4.0f);
  EXPECT_EQ(k->newPos, 800);
  EXPECT_EQ(k->Player->Position(), (engine::Vec3{0, -27, 130}));
  const engine::Quat q = k->Player->Rotation();
  // A w of 1 means no rotation at all; the 40 degree roll given above would leave about 0.94.
  EXPECT_NEAR(q.w, 1.0f, 1e-6);
  EXPECT_TRUE(k->AIpool.empty());
  EXPECT_TRUE(k->RanKing.empty());
  EXPECT_EQ(k->ZhongDian_gb->Position(), (engine::Vec3{0, 0, -500}));
  // Destroyed racers leave the scene as a frame runs, so their handles are checked after one step.
  w.Step(1);
  for (auto& h : ais) EXPECT_FALSE(h.Get());
}

}  // namespace
