// KXRandom: the seed record in seed.ini (creation, rotation to the 20 newest entries, reuse) and owners.
#include "framework/core/KXRandom.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/clock/WallClock.h"
#include "engine/device/Device.h"
#include "framework/config/KXIni.h"
#include "tests/support/TestWorld.h"

namespace {

class KXRandomTest : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  void TearDown() override { Fresh(); }
  // The seed state is static and outlives a fixture, so it is cleared before and after each test.
  // Called in the middle of a test, this imitates a new run of the program: memory is empty but
  // seed.ini stays.
  static void Fresh() {
    KXRandom::s_AllRandoms.clear();
    KXRandom::NeedNewSeed = true;
    KXRandom::Seed = 0;
  }
  std::string SeedPath() { return world.DataDir() + "/seed.ini"; }
  // Reads from disk on each call, so the checks see what was written and not what is held in
  // memory.
  KXIni ReadSeedFile() {
    KXIni ini;
    ini.OpenFromFullPath(SeedPath());
    return ini;
  }
  // Gives the keys in file order, which the tests compare exactly; without a DEFAULT section the
  // list is empty.
  std::vector<std::string> Keys(const KXIni& ini) {
    std::vector<std::string> keys;
    if (auto* s = ini.Sections().Find("DEFAULT"))
      for (auto& [k, v] : *s) keys.push_back(k);
    return keys;
  }
  testing_support::TestWorld world;
  // Only the addresses matter: they serve as owner keys, and the values are not read.
  int ownerA = 0, ownerB = 0;
};

TEST_F(KXRandomTest, FirstRunRecordsANewSeed) {
  // With a zero offset and a fixed clock the recorded date can be checked as text: 1772694249 is
  // 07:04:09 on 5 March 2026.
  engine::WallClock::SetUtcOffsetMinutes(0);
  engine::WallClock::Set(std::chrono::system_clock::time_point(std::chrono::seconds(1772694249)));
  KXRandom::GetRandom(&ownerA);
  EXPECT_GE(KXRandom::Seed, 1);
  KXIni ini = ReadSeedFile();
  // The order is part of the format: the entry comes first, then the two settings.
  EXPECT_EQ(Keys(ini), (std::vector<std::string>{"c1", "d1", "count", "NeedNewSeed"}));
  EXPECT_EQ(ini.GetInt("c1", 0), KXRandom::Seed);
  EXPECT_EQ(ini.GetString("d1", ""), "2026-03-05 07:04:09");
  EXPECT_EQ(ini.GetInt("count", 0), 1);
  EXPECT_TRUE(ini.GetBool("NeedNewSeed", false));
  // The file starts with the UTF-8 byte order mark.
  EXPECT_EQ(engine::Files::ReadAll(SeedPath())->substr(0, 3), "\xEF\xBB\xBF");
}

TEST_F(KXRandomTest, TheRecordKeepsTheTwentyNewestNewestFirst) {
  KXIni old;
  // Twenty entries, 25 down to 6. The new seed becomes 26 and pushes out 6, leaving 26 to 7. Each
  // value is 1000 plus its number, so a misplaced entry would show.
  for (int n = 25; n >= 6; --n) {
    old.SetValue("c" + std::to_string(n), 1000 + n);
    old.SetValue("d" + std::to_string(n), "2026-01-01 00:00:00");
  }
  old.SetValue("count", 25);
  old.SetValue("NeedNewSeed", true);
  old.WriteToFullPath(SeedPath());

  KXRandom::GetRandom(&ownerA);
  KXIni ini = ReadSeedFile();
  std::vector<std::string> expected;
  for (int n = 26; n >= 7; --n) {
    expected.push_back("c" + std::to_string(n));
    expected.push_back("d" + std::to_string(n));
  }
  expected.push_back("count");
  expected.push_back("NeedNewSeed");
  EXPECT_EQ(Keys(ini), expected);
  EXPECT_EQ(ini.GetInt("count", 0), 26);
  EXPECT_EQ(ini.GetInt("c26", 0), KXRandom::Seed);
  EXPECT_EQ(ini.GetInt("c7", 0), 1007);
}

TEST_F(KXRandomTest, CountsAtTheEndsOfTheRangeAreReadSafely) {
  // The largest 32-bit value: adding one for the next seed would overflow.
  constexpr std::int32_t kTop = 2147483647;
  // Writes a record whose newest entry has the value 5000, the one before it 5001, and so on, so a
  // value tells an entry's age whatever its number.
  auto write = [&](std::int32_t count, bool needNew, std::int32_t entries) {
    KXIni old;
    for (std::int32_t i = 0; i < entries; ++i) {
      old.SetValue("c" + std::to_string(count - i), 5000 + i);
      old.SetValue("d" + std::to_string(count - i), "2026-01-01 00:00:00");
    }
    old.SetValue("count", count);
    old.SetValue("NeedNewSeed", needNew);
    old.WriteToFullPath(SeedPath());
  };

  // The newest of a full record is reused as it stands.
  write(kTop, false, 20);
  KXRandom::GetRandom(&ownerA);
  EXPECT_EQ(KXRandom::Seed, 5000);

  // A new seed finds no number after the top one: the kept entries are numbered again from 1.
  Fresh();
  write(kTop, true, 20);
  testing_support::LogCapture log;
  KXRandom::GetRandom(&ownerA);
  EXPECT_GE(KXRandom::Seed, 1);
  KXIni ini = ReadSeedFile();
  // Nineteen old entries are kept and the new one makes twenty: c19 is 5000, c18 is 5001, down to
  // c1 with 5018, while 5019 is dropped.
  EXPECT_EQ(ini.GetInt("count", 0), 20);
  EXPECT_EQ(ini.GetInt("c20", 0), KXRandom::Seed);
  EXPECT_EQ(ini.GetInt("c19", 0), 5000);  // the newest before
  EXPECT_EQ(ini.GetInt("c1", 0), 5018);   // the oldest of the twenty went
  // Twenty pairs of seed and date, plus the two settings.
  EXPECT_EQ(Keys(ini).size(), 42u);
  EXPECT_TRUE(log.Contains("seed.ini counts 2147483647 seeds"));

  // A negative count counts nothing.
  Fresh();
  write(-5, true, 0);
  KXRandom::GetRandom(&ownerA);
  ini = ReadSeedFile();
  EXPECT_EQ(ini.GetInt("count", 0), 1);
  EXPECT_EQ(ini.GetInt("c1", 0), KXRandom::Seed);
}

TEST_F(KXRandomTest, ReuseTakesTheNewestSeedAndLeavesTheFile) {
  KXIni old;
  old.SetValue("c12", 777);
  old.SetValue("d12", "2026-01-02 03:04:05");
  // An older entry that must not be picked; the one numbered by count is the newest.
  old.SetValue("c11", 555);
  old.SetValue("count", 12);
  old.SetValue("NeedNewSeed", false);
  old.WriteToFullPath(SeedPath());
  std::string before = *engine::Files::ReadAll(SeedPath());

  auto& a = KXRandom::GetRandom(&ownerA);
  auto& b = KXRandom::GetRandom(&ownerB);
  EXPECT_EQ(KXRandom::Seed, 777);
  EXPECT_EQ(*engine::Files::ReadAll(SeedPath()), before);
  // Both owners are compared with a generator seeded by hand. Equal draws taken in turn show that
  // they share the seed but not their position in the sequence.
  KXRandomGenerator expected(777);
  for (int i = 0; i < 5; ++i) {
    int e = expected.Next();
    EXPECT_EQ(a.Next(), e);
    EXPECT_EQ(b.Next(), e);
  }
}

TEST_F(KXRandomTest, OwnersShareTheSeedAndAreRemembered) {
  auto& a = KXRandom::GetRandom(&ownerA);
  auto& b = KXRandom::GetRandom(&ownerB);
  EXPECT_NE(&a, &b);
  EXPECT_EQ(&KXRandom::GetRandom(&ownerA), &a);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a.Next(100), b.Next(100));
  EXPECT_EQ(KXRandom::s_AllRandoms.size(), 2u);
  // Forgetting one owner leaves the other's generator in place.
  KXRandom::Remove(&ownerA);
  EXPECT_EQ(KXRandom::s_AllRandoms.size(), 1u);
  EXPECT_EQ(ReadSeedFile().GetInt("count", 0), 1);  // established once per run

  // After a reset the next request establishes a seed again, and as a new one is wanted, the count
  // goes from 1 to 2.
  KXRandom::ResetRandom();
  KXRandom::GetRandom(&ownerA);
  EXPECT_EQ(ReadSeedFile().GetInt("count", 0), 2);  // re-established after the reset
}

TEST_F(KXRandomTest, AnUnreadableRecordIsMovedAsideAndANewOneStarted) {
  // The repeated key is what makes this record unreadable.
  ASSERT_TRUE(engine::Files::WriteAll(SeedPath(), "count=1\ncount=2\n"));
  testing_support::LogCapture log;
  KXRandom::GetRandom(&ownerA);
  EXPECT_GE(KXRandom::Seed, 1);
  EXPECT_EQ(ReadSeedFile().GetInt("count", 0), 1);
  // The name is matched by its beginning only, as the part after "bad-" varies.
  int aside = 0;
  for (auto& e : std::filesystem::directory_iterator(world.DataDir()))
    if (e.path().filename().string().rfind("seed.ini.bad-", 0) == 0) ++aside;
  EXPECT_EQ(aside, 1);
  EXPECT_TRUE(log.Contains("seed.ini could not be read"));
}

TEST_F(KXRandomTest, ReuseWithoutAnyEntryDrawsOneAndKeepsReusing) {
  ASSERT_TRUE(engine::Files::WriteAll(SeedPath(), "NeedNewSeed=0\n"));
  KXRandom::GetRandom(&ownerA);
  std::int32_t first = KXRandom::Seed;
  EXPECT_GE(first, 1);
  // The choice to reuse survives the rewriting of the file; otherwise the next run would draw
  // another seed.
  EXPECT_FALSE(ReadSeedFile().GetBool("NeedNewSeed", true));
  // Seed is back to zero, so the equal value below can only have come from the file.
  Fresh();
  KXRandom::GetRandom(&ownerA);
  EXPECT_EQ(KXRandom::Seed, first);
}

TEST_F(KXRandomTest, RangesUseTheEngineSource) {
  // The upper bound is excluded for whole numbers and allowed for floats, hence the differing
  // checks.
  for (int i = 0; i < 50; ++i) {
    int v = KXRandom::Range(&ownerA, 3, 6);
    EXPECT_GE(v, 3);
    EXPECT_LT(v, 6);
    float f = KXRandom::RangeFloat(&ownerA, -1.f, 1.f);
    EXPECT_GE(f, -1.f);
    EXPECT_LE(f, 1.f);
  }
  // An empty range gives its lower bound, and a null owner is accepted.
  EXPECT_EQ(KXRandom::RangeInt(nullptr, 4, 4), 4);
  // Range calls register no generator for their owner, unlike GetRandom.
  EXPECT_TRUE(KXRandom::s_AllRandoms.empty());
}

}  // namespace
