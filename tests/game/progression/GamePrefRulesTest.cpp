// Values read from the save go through one table of what the game runs with: a value out of it reaches the
// game repaired with one log line, and the save keeps what it holds until the game writes the key.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "game/progression/GamePref.h"
#include "game/progression/GamePrefRules.h"
#include "engine/Engine.h"
#include "tests/support/FaultyVfs.h"
#include "tests/support/TestWorld.h"

using testing_support::LogCapture;
using testing_support::TempDir;

namespace {
struct ToolStore {
  TempDir dir;
  engine::KeyValueStore store;
  ToolStore() {
    store.Open(dir.File("prefs.sqlite"));
    GamePref::UseStore(&store);
  }
  ~ToolStore() { GamePref::UseStore(nullptr); }
};
}  // namespace

TEST(GamePrefRules, StoredValuesOutOfRangeAreRepairedOnReadAndLoggedOnceWithoutBeingWrittenBack) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  struct IntCase {
    const char* key;
    std::int32_t stored, read;
  };
  const IntCase ints[] = {
      {"Level", 1000000, 25},       {"Level", INT_MIN, 1},          {"Level", 0, 1},
      {"NeedZANum", 1000000, 200},  {"NeedZANum", 0, 1},            {"NeedZANum", -20, 1},
      {"AINum", 472097615, 15},     {"SphereNum", 24, 23},          {"Count障碍解锁顺序", -5, 0},
      {"Count200数量", -1, 0},      {"Count2500数量", 9, 8},        {"TRACK", 0, 1},
      {"ReliveNum", 5, 1},          {"Count终生解锁一次", 2, 1},
  };
  struct FloatCase {
    const char* key;
    float stored, read;
  };
  const FloatCase floats[] = {{"ZAdis", inf, 500},  {"ZAdis", -inf, 500},        {"ZAdis", NAN, 500},
                              {"ZAdis", 1e30f, 1000}, {"ZAdis", 5, 100},         {"LevelUpNum", -1, 0},
                              {"LevelUpNum", 1e9f, 50}, {"LevelUpNum_old", NAN, 0}};
  struct TextCase {
    const char* key;
    const char* stored;
    const char* read;
  };
  const TextCase texts[] = {{"MoneyNum", "abc", "0"},      {"MoneyNum", "1,234", "1234"}, {"MoneyNum", "-5", "0"},
                            {"MoneyNum", " 77 ", "77"},    {"DayNeedMoney", "", "235"},
                            {"MoneyNum", "99999999999999999999", "0"}};
  for (const auto& c : ints) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
    ToolStore t;
    t.store.SetInt(c.key, c.stored);
    ASSERT_TRUE(t.store.Flush());
    LogCapture log;
    EXPECT_EQ(GamePref::sInstance().GetIntDefault(c.key, 1), c.read);
    EXPECT_EQ(GamePref::sInstance().GetIntDefault(c.key, 1), c.read);
    EXPECT_EQ(log.Count(std::string("the saved ") + c.key), 1);
    EXPECT_EQ(t.store.GetInt(c.key), c.stored);
    EXPECT_FALSE(t.store.HasUnflushedChanges());
  }
  for (const auto& c : floats) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
    ToolStore t;
    t.store.SetFloat(c.key, c.stored);
    LogCapture log;
    const float def = std::string(c.key) == "ZAdis" ? GamePref::_ZAdis : 0.0f;
    EXPECT_EQ(GamePref::sInstance().GetFloatDefault(c.key, def), c.read);
    EXPECT_EQ(log.Count(std::string("the saved ") + c.key), 1);
  }
  for (const auto& c : texts) {
    SCOPED_TRACE(std::string(c.key) + " '" + c.stored + "'");
    ToolStore t;
    t.store.SetString(c.key, c.stored);
    LogCapture log;
    const auto def = std::string(c.key) == "MoneyNum" ? GamePref::_MoneyNum : GamePref::_DayNeedMoney;
    EXPECT_EQ(GamePref::sInstance().GetStringDefault(c.key, def).value_or("null"), c.read);
    EXPECT_EQ(log.Count(std::string("the saved ") + c.key), 1);
    EXPECT_EQ(t.store.GetString(c.key), c.stored);
  }
}

TEST(GamePrefRules, ValuesTheGameRunsWithPassQuietlyAndAWrongTypeGivesTheDefault) {
  ToolStore t;
  GamePref& g = GamePref::sInstance();
  LogCapture log;
  g.Level(25);
  g.ZAdis(300.0f);
  g.MoneyNum(std::string("9000000000000000000"));
  g.AINum(0);
  EXPECT_EQ(g.Level(), 25);
  EXPECT_EQ(g.ZAdis(), 300.0f);
  EXPECT_EQ(g.MoneyNum().value_or(""), "9000000000000000000");
  EXPECT_EQ(g.AINum(), 0);
  EXPECT_TRUE(log.Lines().empty());
  t.store.SetString("NeedZANum", "30");  // written by another tool as text
  EXPECT_EQ(g.NeedZANum(), GamePref::_NeedZANum);
  EXPECT_EQ(log.Count("the saved NeedZANum"), 1);
}

TEST(GamePrefRules, PrefsSetIsRefusedWhatReadingWouldRepair) {
  EXPECT_EQ(GamePrefRules::RefuseInt("Level", 26), "Level must be 1 to 25");
  EXPECT_EQ(GamePrefRules::RefuseInt("Level", 25), "");
  EXPECT_EQ(GamePrefRules::RefuseInt("NeedZANum", 0), "NeedZANum must be 1 to 200");
  EXPECT_EQ(GamePrefRules::RefuseInt("ZAnum3", -4), "");  // not in the table
  EXPECT_EQ(GamePrefRules::RefuseFloat("ZAdis", 1e30), "ZAdis must be 100 to 1000");
  EXPECT_EQ(GamePrefRules::RefuseFloat("ZAdis", std::nan("")), "ZAdis must be a finite number");
  EXPECT_EQ(GamePrefRules::RefuseCoins("MoneyNum", "-5"), "MoneyNum must be 0 or more");
  EXPECT_EQ(GamePrefRules::RefuseCoins("MoneyNum", "12x"), "MoneyNum must be a whole number (64-bit)");
  EXPECT_EQ(GamePrefRules::RefuseCoins("MoneyNum", "61012"), "");
  EXPECT_EQ(GamePrefRules::RefuseCoins("PlayerName", "x"), "");
}

// Saves that fail while the game runs: a notice in the window, one line on standard error, tries that come
// less and less often, and all of it gone once a flush works again.
TEST(GamePrefFlush, AFailingFlushShowsTheNoticeAndRetriesWithGrowingPauses) {
  testing_support::FaultyVfs vfs;  // before the world, so that its store's connection goes through it
  testing_support::TestWorld w;
  engine::Engine& e = w.E();
  GamePref& g = GamePref::sInstance();
  vfs.Set(testing_support::FaultyVfs::Fault::DiskFull);
  LogCapture log;
  g.MoneyNum(std::string("4086"));
  const int before = vfs.Writes();
  // Sixteen seconds of a race screen writing the player's name every frame.
  for (int frame = 0; frame < 16 * 60; ++frame) {
    g.PlayerName(std::string("Emma"));
    w.Step(1);
  }
  const int tries = vfs.Writes() - before;
  EXPECT_GE(tries, 3);  // at 1 s, then 2, 4 and 8 s later: not one a second
  EXPECT_LE(tries, 5);
  ASSERT_EQ(e.Notices().size(), 1u);
  EXPECT_EQ(e.Notices()[0].id, "save");
  EXPECT_EQ(log.Count("the changes are kept for the next save"), 1);
  EXPECT_TRUE(e.Store().LastFlushFailed());

  vfs.Set(testing_support::FaultyVfs::Fault::None);
  w.Step(20 * 60);
  EXPECT_FALSE(e.Store().LastFlushFailed());
  EXPECT_TRUE(e.Notices().empty());
  engine::KeyValueStore disk;
  disk.Open(e.Store().Path(), engine::KeyValueStore::Mode::Inspect);
  EXPECT_EQ(disk.GetString("MoneyNum"), "4086");
}
