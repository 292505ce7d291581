// GamePref: defaults that are never written, the stored encodings, the one coalesced flush per burst of writes,
// and values that survive a restart.
#include "game/progression/GamePref.h"

#include <gtest/gtest.h>

#include "engine/store/KeyValueStore.h"
#include "framework/core/KXDelay.h"
#include "tests/support/TestWorld.h"

using testing_support::TempDir;
using testing_support::TestWorld;

namespace {
GamePref& G() { return GamePref::sInstance(); }
}  // namespace

TEST(GamePref, AFreshInstallReadsTheDefaultsAndWritesNothing) {
  TestWorld w;
  EXPECT_EQ(G().MoneyNum(), "0");
  EXPECT_EQ(G().Level(), 1);
  EXPECT_FLOAT_EQ(G().ZAdis(), 500.0f);
  EXPECT_TRUE(G().IsMusic());
  EXPECT_TRUE(G().IsVibrate());
  EXPECT_FALSE(G().IsCh());
  EXPECT_EQ(G().DayNeedMoney(), "235");
  EXPECT_EQ(G().Count200数量(), 3);
  EXPECT_EQ(G().Count600数量(), 5);
  EXPECT_EQ(G().Count1000数量(), 7);
  EXPECT_EQ(G().Count2500数量(), 8);
  EXPECT_EQ(G().PlayerName(), "Player");
  EXPECT_FALSE(G().Time1().has_value());
  EXPECT_EQ(G().AINum(), 4);
  EXPECT_EQ(G().GetIntDefault("ZAnum3", 0), 0);
  w.Step(90);
  EXPECT_TRUE(w.E().Store().Entries().empty());
}

TEST(GamePref, BooleansAreStoredAsOneAndMinusOneAndOnlyOneReadsTrue) {
  TestWorld w;
  auto& store = w.E().Store();
  G().IsMusic(false);
  EXPECT_EQ(store.TypeOf("IsMusic"), engine::KeyValueStore::Type::Int);
  EXPECT_EQ(store.GetInt("IsMusic"), -1);
  G().IsMusic(true);
  EXPECT_EQ(store.GetInt("IsMusic"), 1);
  const std::pair<int, bool> reads[] = {{1, true}, {0, false}, {-1, false}, {2, false}};
  for (auto [stored, expected] : reads) {
    store.SetInt("IsVibrate", stored);
    EXPECT_EQ(G().IsVibrate(), expected) << stored;
  }
  G().SetBool("Custom", false);
  EXPECT_EQ(store.GetInt("Custom"), -1);
}

TEST(GamePref, TypesAndTheDefaultValueWrittenExplicitly) {
  TestWorld w;
  auto& store = w.E().Store();
  G().Level(1);  // the default, written: now it comes from the store
  EXPECT_TRUE(store.HasKey("Level"));
  store.SetInt("Level", 7);
  EXPECT_EQ(G().Level(), 7);
  G().LevelUpNum(2.5f);
  EXPECT_EQ(store.TypeOf("LevelUpNum"), engine::KeyValueStore::Type::Float);
  G().MoneyNum(std::string("9000000000"));
  EXPECT_EQ(store.GetString("MoneyNum"), "9000000000");
  G().Time1(std::string("12/23/2026 08:00:00"));
  EXPECT_EQ(G().Time1(), "12/23/2026 08:00:00");
  G().Time1(std::nullopt);  // back to no value at all
  EXPECT_FALSE(G().Time1().has_value());
  EXPECT_FALSE(store.HasKey("Time1"));
  G().CurrentScoreDQFS当前分数(5);
  EXPECT_FALSE(store.HasKey("CurrentScoreDQFS当前分数"));
}

TEST(GamePref, ABurstOfWritesFlushesOnceOneSecondAfterTheFirst) {
  TestWorld w;
  auto& store = w.E().Store();
  w.Step(1);
  const int before = store.FlushCount();
  for (int i = 0; i < 10; ++i) {
    G().TRACK(i);
    G().PlayerName("P" + std::to_string(i));
    w.Step(3);  // 30 frames of writes: half a second
  }
  EXPECT_TRUE(KXDelay::DelayContains("GamePref_Save()"));
  EXPECT_EQ(store.FlushCount(), before);
  // One second after the first write (60 frames at 1/60 s) the single flush has run.
  w.Step(32);
  EXPECT_EQ(store.FlushCount(), before + 1);
  EXPECT_FALSE(KXDelay::DelayContains("GamePref_Save()"));
  EXPECT_FALSE(store.HasUnflushedChanges());
  G().Level(3);  // a later write schedules the next flush
  EXPECT_TRUE(KXDelay::DelayContains("GamePref_Save()"));
  w.Step(62);
  EXPECT_EQ(store.FlushCount(), before + 2);
}

TEST(GamePref, ValuesSurviveARestart) {
  TempDir dir;
  {
    TestWorld w({dir.Path()});
    G().MoneyNum(std::string("123"));
    G().IsCh(true);
    G().ZAdis(480.0f);
    w.Step(70);
  }
  TestWorld w({dir.Path()});
  EXPECT_EQ(G().MoneyNum(), "123");
  EXPECT_TRUE(G().IsCh());
  EXPECT_FLOAT_EQ(G().ZAdis(), 480.0f);
}
