// The idle income on the real main screen, travelling in wall-clock time: first run, ticks and segments,
// the 4-hour cap, collecting at once or through the choice panel (tripled after an ad), upgrades and their
// prices, the number texts, and bad saved values that must neither create nor lose coins.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/clock/WallClock.h"
#include "engine/culture/Culture.h"
#include "engine/random/Random.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDriver.h"
#include "framework/platform/KXEmptyImpl.h"
#include "framework/platform/KXImpl.h"
#include "game/progression/GamePref.h"
#include "game/progression/MoneyTime.h"
#include "scenes/GameScenes.h"
#include "scenes/MetaUI.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace std::chrono_literals;
using engine::WallClock;

// Drives MoneyTime by moving a fixed wall clock, running a few steps and comparing its fields and
// texts with what GamePref holds. The expected sums share one formula: a tick is 10 s, and a
// segment of n ticks is worth n * 12 * level / 10, cut to whole coins. The fixture installs the
// fake ad service before a scene loads, and LoadMenu must run before a test uses mt. Counters,
// segments, price and balance sit in GamePref, so a test can plant values before LoadMenu or
// reload the menu and find its income again.
struct RewardAD : IKXAD {
  bool loaded = false;
  int shown = 0;
  void BannerAdShow(bool) override {}
  void BannerAdDestroy() override {}
  bool RewardAdIsReady() override { return loaded; }
  // Counts the request and does not run the callback, so shown tells a test that an ad was asked
  // for, and a reward paid afterwards does not come from an answer given here.
  void RewardAdShow(KXBoolAction) override { ++shown; }
  bool PageAdIsReady() override { return false; }
  void __不要直接调用PageAdShowNow立刻无条件显示(KXBoolAction) override {}
};
using RewardBinding = KXImpl<RewardAD, KXEmptyLog, KXEmptyRATE, KXEmptyMoreApps>;

// The object at a path such as "Canvas/main/Setup": a root by name, then its children.
engine::SceneObject* At(const std::string& path) {
  const size_t slash = path.find('/');
  engine::SceneObject* root = engine::Find(path.substr(0, slash));
  // "Canvas/main/Setup" finds the root Canvas, then its child main/Setup. A path without a slash
  // is the root itself, and a missing root gives null.
  return root && slash != std::string::npos ? root->FindChild(path.substr(slash + 1)) : root;
}

// gtest builds a new fixture for each test, so w starts fresh; the platform binding and the wall
// clock live outside it and have to be set in SetUp and put back in TearDown.
class MoneyTimeTest : public ::testing::Test {
 protected:
  testing_support::TestWorld w;
  // Null until LoadMenu has run, so ChoiceOpen needs a loaded menu.
  MoneyTime* mt = nullptr;
  // Borrowed from the binding handed over in SetUp, so it is not to be used once TearDown has
  // replaced the instance.
  RewardAD* ad = nullptr;

  void SetUp() override {
    KXInterface::SetInstanceForTests(std::make_unique<RewardBinding>());
    ad = dynamic_cast<RewardAD*>(KXInterface::sInstance()->ad());
    // A fixed offset and start time make the date texts and elapsed times independent of the
    // machine's clock and zone.
    WallClock::SetUtcOffsetMinutes(0);
    WallClock::Set(WallClock::TimePoint(std::chrono::seconds(1'800'000'000)));
    Pref().IsMusic(false);
    scenes::RegisterAll(w.E());
  }
  void TearDown() override {
    KXInterface::SetInstanceForTests(nullptr);
    WallClock::Reset();
  }
  static GamePref& Pref() { return GamePref::sInstance(); }

  // Loads the menu and lets its controls slide in.
  void LoadMenu() {
    // A failed ASSERT leaves only this helper; the calling test carries on after it.
    ASSERT_TRUE(w.E().Scenes().Load("main"));
    w.Step(30);
    engine::SceneObject* o = At(scenes::kIncomePanel);
    ASSERT_NE(o, nullptr);
    // Looked up on each call, because a reload brings a new panel and the pointer to the old one
    // must not be kept.
    mt = o->GetBehaviour<MoneyTime>();
    ASSERT_NE(mt, nullptr);
  }
  // Moves the wall clock and lets a few fixed steps observe it.
  void Travel(std::chrono::milliseconds d) {
    // The whole span passes in one jump, so 24 hours cost no more steps than 10 seconds.
    WallClock::Advance(d);
    w.Step(2);
  }
  static std::string Balance() { return Pref().MoneyNum().value_or("?"); }
  // Uses the same format as the saved period start, so Time1 can be compared with it as text.
  static std::string TimeNow() { return engine::Culture::FormatDeviceGeneral(engine::DateTime::Now()); }
  std::string Shown(engine::Text* t) { return t ? t->text : "?"; }
  bool ChoiceOpen() { return mt->Three_gb && mt->Three_gb->ActiveSelf(); }
};

TEST(MoneyTimeTexts, AmountPriceAndRateTextsRoundAsThePanelShowsThem) {
  struct Case {
    std::int64_t n;
    const char* amount;
    const char* price;
  };
  // The two texts part at the edges: an amount changes unit at 1000 itself, a price only above it,
  // so 1000 costs "1000.0" and 1001 costs "1.0K". From K upwards the price also drops the
  // fraction: 1500 is "1.5K" as an amount but "1.0K" as a price.
  const Case cases[] = {{0, "0", "0.0"},
                        {12, "12", "12.0"},
                        {235, "235", "235.0"},
                        {999, "999", "999.0"},
                        {1000, "1.0K", "1000.0"},
                        {1001, "1.0K", "1.0K"},
                        {1500, "1.5K", "1.0K"},
                        {2350, "2.3K", "2.0K"},  // 2.35 in single precision lies just below,
                        {1000000, "1.0M", "1000.0K"},
                        {12000000, "12.0M", "12.0M"},
                        {1000000000000000, "1.0P", "1000.0T"},
                        {1000000000000001, "1.0P", "1.0P"}};
  for (const Case& c : cases) {
    EXPECT_EQ(MoneyTime::AmountText(c.n), c.amount) << c.n;
    EXPECT_EQ(MoneyTime::PriceText(c.n), c.price) << c.n;
  }
  EXPECT_EQ(MoneyTime::RateText(1), "12/10s");
  EXPECT_EQ(MoneyTime::RateText(7), "84/10s");
  EXPECT_EQ(Information::SetDayMoney日常收益金币(3), 36.0);
  EXPECT_EQ(Information::SetDayMoney日常收益最高等级(), 999);
  EXPECT_EQ(Information::SetDayNeedMoney升级日常收益需要的金币(4321), 4321);
}

TEST(MoneyTimeTexts, PriceRisesByTheNewLevelsBand) {
  struct Band {
    int level, lo, hi;
  };
  // Each range includes lo and excludes hi, so {71, 0, 1} admits only 0: no rise at all. Several
  // rows sit on both sides of a band's edge, such as 10 and 11 or 80 and 81.
  const Band bands[] = {{2, 200, 300},       {10, 200, 300},     {11, 300, 1000},   {30, 300, 1000},
                        {31, 1000, 2000},    {45, 2000, 5000},   {60, 5000, 10000}, {61, 10000, 12000},
                        {71, 0, 1},          {80, 0, 1},         {81, 12000, 15000}, {110, 15000, 20000},
                        {111, 20000, 30000}, {5000, 20000, 30000}};
  // The fixed seed keeps the 40 draws per level repeatable.
  engine::Random::Seed(3);
  for (const Band& b : bands)
    for (int i = 0; i < 40; ++i) {
      const std::int64_t r = MoneyTime::DayNeedMoney(b.level);
      EXPECT_GE(r, b.lo) << b.level;
      EXPECT_LT(r, b.hi) << b.level;
    }
  EXPECT_EQ(MoneyTime::LowestPrice(1), 235);
  // The start price 235 plus the smallest rise, 200, for each of levels 2 and 3: 235 + 200 + 200 =
  // 635.
  EXPECT_EQ(MoneyTime::LowestPrice(3), 635);
}

TEST_F(MoneyTimeTest, FirstRunStartsThePeriodAndTicksAreCountedEveryTenSeconds) {
  ASSERT_FALSE(Pref().Time1().has_value());
  LoadMenu();
  EXPECT_EQ(Pref().Time1().value_or(""), TimeNow());
  EXPECT_EQ(Shown(mt->AddTime_text), "4:0:0");
  Travel(10s);
  EXPECT_EQ(mt->Num, 1);
  EXPECT_EQ(Shown(mt->AddMoney_text), "1") << "12 / 10 truncated";
  Travel(90s);
  EXPECT_EQ(mt->Num, 10);
  EXPECT_EQ(Pref().DayMoneyH(), 10);
  // The total is cut, not each tick: 10 * 12 / 10 is 12, where ten ticks cut to 1 each would give
  // 10.
  EXPECT_EQ(mt->Moneys[0], 12);
  EXPECT_EQ(Shown(mt->AddMoney_text), "12");
  EXPECT_EQ(Shown(mt->AddTime_text), "3:58:20");
  Travel(5s);
  // 105 s after the start, 5 s of the eleventh tick have passed, so its image is half full, while
  // the other one shows 105 s of the 14400 s cap.
  EXPECT_NEAR(mt->AddTime_im->FillAmount(), 0.5f, 0.01f);
  EXPECT_NEAR(mt->Rate_im->FillAmount(), 105.f / 14400.f, 1e-4f);
}

TEST_F(MoneyTimeTest, ADayAwayCountsExactlyTheCapAndNeedsTheChoicePanel) {
  LoadMenu();
  WallClock::Advance(24h);
  w.Step(3);
  // The day holds 8640 ticks, but 4 hours are 14400 s / 10 s = 1440, worth 1440 * 12 / 10 = 1728.
  EXPECT_EQ(Pref().DayMoneyH(), 1440);
  EXPECT_EQ(mt->money, 1728);
  EXPECT_EQ(Shown(mt->AddTime_text), "0:0:0");
  EXPECT_FLOAT_EQ(mt->Rate_im->FillAmount(), 1.f);
  w.Step(2);
  EXPECT_EQ(Shown(mt->Money_text), "1.7K");
  std::string err;
  ASSERT_TRUE(engine::UIDriver::Tap(scenes::kIncomeCollectControl, &err)) << err;
  w.Step(3);
  EXPECT_TRUE(ChoiceOpen());
  EXPECT_EQ(Balance(), "0") << "more than 180 s: the player chooses";
  ASSERT_TRUE(engine::UIDriver::Tap(scenes::kChoiceBackControl, &err)) << err;
  w.Step(3);
  EXPECT_FALSE(ChoiceOpen());
  // Going back paid nothing, so this second press must still find the whole 1728.
  ASSERT_TRUE(engine::UIDriver::Tap(scenes::kIncomeCollectControl, &err)) << err;
  w.Step(3);
  ASSERT_TRUE(engine::UIDriver::Tap(scenes::kChoiceOneControl, &err)) << err;
  w.Step(3);
  EXPECT_FALSE(ChoiceOpen());
  EXPECT_EQ(Balance(), "1728");
  EXPECT_EQ(Pref().DayMoneyH(), 0);
  // Collecting has to move the period's start to now, or the reload below would count the same
  // hours again.
  EXPECT_EQ(Pref().Time1().value_or(""), TimeNow());
  // Reloading the menu finds nothing left to collect.
  LoadMenu();
  w.Step(3);
  EXPECT_EQ(mt->money, 0);
}

TEST_F(MoneyTimeTest, CollectingWithinThreeMinutesPaysAtOnceAndOnlyOnce) {
  LoadMenu();
  std::string err;
  ASSERT_TRUE(engine::UIDriver::Tap(scenes::kIncomeCollectControl, &err)) << err;
  w.Step(3);
  EXPECT_EQ(Balance(), "0") << "less than one tick: nothing to collect";
  // Stays under the 180 s limit and gives 17 ticks: 17 * 12 / 10 = 20.4, paid as 20.
  Travel(170s);
  mt->AddDayMoney();
  mt->AddDayMoney();  // a second press before the next step finds nothing
  EXPECT_EQ(Balance(), "20");
  EXPECT_FALSE(ChoiceOpen());
  EXPECT_EQ(Pref().DayMoneyL(), 0);
  EXPECT_EQ(Pref().DayMoneyH(), 0);
  EXPECT_EQ(Pref().DayMoneyP(), 0);
  // The default of -1 tells a segment saved as 0 from a key that is absent.
  EXPECT_EQ(Pref().GetIntDefault(MoneyTime::SegmentKey(0), -1), 0);
  EXPECT_EQ(Pref().Time1().value_or(""), TimeNow());
  Travel(10s);
  EXPECT_EQ(mt->money, 1);
}

TEST_F(MoneyTimeTest, TripleCollectionPaysThreeTimesWhenTheAdAnswersAndNothingWithoutOne) {
  LoadMenu();
  Travel(1h);
  // An hour is past the 180 s limit, so this only opens the panel; the 360 ticks are worth 432, or
  // 1296 when tripled.
  mt->AddDayMoney();
  ASSERT_TRUE(ChoiceOpen());
  std::string err;
  ASSERT_TRUE(engine::UIDriver::Tap(scenes::kChoiceThreeControl, &err)) << err;
  w.Step(3);
  w.Step(2);
  EXPECT_EQ(ad->shown, 0);
  EXPECT_TRUE(ChoiceOpen()) << "no ad ready: the panel stays";
  EXPECT_EQ(Balance(), "0");
  ad->loaded = true;
  mt->AddDayThreeMoney();
  EXPECT_EQ(ad->shown, 1);
  EXPECT_EQ(Balance(), "0") << "the answer comes later";
  w.Step(3);
  EXPECT_EQ(Balance(), std::to_string(3 * 432));
  EXPECT_FALSE(ChoiceOpen());
}

TEST_F(MoneyTimeTest, UpgradesNeedMoreCoinsThanThePriceAndSplitThePeriodIntoSegments) {
  // Exactly the start price, which must be refused because the balance has to be above it.
  Pref().MoneyNum("235");
  LoadMenu();
  testing_support::LogCapture log;
  std::string err;
  ASSERT_TRUE(engine::UIDriver::Tap(scenes::kIncomeUpgradeControl, &err)) << err;
  w.Step(3);
  EXPECT_TRUE(log.Contains("钱不够"));
  EXPECT_EQ(Pref().DayMoneyLevel(), 1);
  EXPECT_FALSE(mt->tip->ActiveSelf());
  Pref().MoneyNum("1000");
  mt->tip_set();
  EXPECT_TRUE(mt->tip->ActiveSelf());
  // An upgrade before any tick keeps the segment: it is valued at the new level.
  mt->DayMoney();
  EXPECT_TRUE(log.Contains("升级成功"));
  EXPECT_EQ(Balance(), "765");
  EXPECT_EQ(Pref().DayMoneyLevel(), 2);
  EXPECT_EQ(Pref().DayMoneyL(), 0);
  // The old price plus level 2's rise: 235 + 200 to 299, so 435 to 534. That is below the 765
  // left, so the second upgrade can be paid whatever was drawn.
  const std::int64_t price = std::stoll(Pref().DayNeedMoney().value_or("0"));
  EXPECT_GE(price, 435);
  EXPECT_LT(price, 535);
  EXPECT_EQ(Shown(mt->SecMoney_text), "24/10s");
  EXPECT_EQ(Shown(mt->LevelUpNeedMoney_text), MoneyTime::PriceText(price));
  // Five ticks at level 2, then an upgrade: segment 0 keeps 12, later ticks count at level 3.
  Travel(50s);
  EXPECT_EQ(mt->Moneys[0], 12);
  mt->DayMoney();
  EXPECT_EQ(Pref().DayMoneyL(), 1);
  // The new segment starts counting from 0, while the closed one is saved in coins, so a later
  // level cannot change its value.
  EXPECT_EQ(Pref().DayMoneyP(), 0);
  EXPECT_EQ(Pref().GetIntDefault(MoneyTime::SegmentKey(0), -1), 12);
  Travel(30s);
  EXPECT_EQ(mt->Moneys[0], 12);
  EXPECT_EQ(mt->Moneys[1], 10) << "3 ticks of 36 / 10, truncated on the total";
  EXPECT_EQ(mt->money, 22);
  // The segments survive a reload.
  LoadMenu();
  w.Step(2);
  EXPECT_EQ(mt->money, 22);
}

TEST_F(MoneyTimeTest, PriceStaysFromLevel71To80) {
  Pref().DayMoneyLevel(75);
  Pref().DayNeedMoney("50000");
  Pref().MoneyNum("100000");
  LoadMenu();
  mt->DayMoney();
  EXPECT_EQ(Pref().DayMoneyLevel(), 76);
  EXPECT_EQ(Pref().DayNeedMoney().value_or(""), "50000");
  Pref().DayMoneyLevel(80);
  // The first upgrade left 50000, which only equals the unchanged price and would be refused.
  Pref().MoneyNum("100000");
  mt->DayMoney();
  const std::int64_t p = std::stoll(Pref().DayNeedMoney().value_or("0"));
  // Level 81 is past the flat band: 50000 + 12000 to 14999.
  EXPECT_GE(p, 62000);
  EXPECT_LT(p, 65000);
}

TEST_F(MoneyTimeTest, GetLevelAndSetMoneyAreTheTestShortcuts) {
  LoadMenu();
  Travel(30s);
  // Raises the level without closing the segment, so the 3 ticks are valued again: 3 * 24 / 10
  // gives 7 instead of 3.
  mt->GetLevel();
  EXPECT_EQ(Pref().DayMoneyLevel(), 2);
  EXPECT_EQ(Pref().DayMoneyL(), 0) << "no new segment";
  w.Step(3);
  EXPECT_EQ(mt->money, 7);
  mt->SetMoney();
  EXPECT_EQ(Balance(), "7");
  EXPECT_EQ(Pref().DayMoneyH(), 0);
}

TEST_F(MoneyTimeTest, MoreUpgradesInOnePeriodThanSegmentsKeepEverySegment) {
  Pref().Level(25);
  // Puts the open segment at index 980, so the list needs 981 entries at load and one more after
  // the upgrade.
  Pref().DayMoneyL(980);
  Pref().SetInt(MoneyTime::SegmentKey(979), 40);
  Pref().MoneyNum("100000");
  LoadMenu();
  EXPECT_EQ(mt->Moneys.size(), 981u);
  Travel(10s);
  mt->DayMoney();
  EXPECT_EQ(Pref().DayMoneyL(), 981);
  EXPECT_GE(mt->Moneys.size(), 982u);
  Travel(10s);
  // Segment 979 brings its saved 40, the tick at level 1 brings 12 / 10 = 1, and the tick at level
  // 2 brings 24 / 10 = 2.
  EXPECT_EQ(mt->money, 40 + 1 + 2);
}

TEST_F(MoneyTimeTest, ClockSetBackAccruesNothingUntilItPassesThePeriodsStart) {
  LoadMenu();
  Travel(60s);
  ASSERT_EQ(mt->money, 7);
  testing_support::LogCapture log;
  WallClock::Advance(-2h);
  // Five steps see the wrong clock, yet one log line is expected: the warning must not repeat with
  // each step.
  w.Step(5);
  EXPECT_EQ(log.Count("before the income period began"), 1);
  EXPECT_EQ(mt->money, 7) << "what was counted stays";
  EXPECT_EQ(Shown(mt->AddTime_text), "4:0:0");
  EXPECT_FLOAT_EQ(mt->Rate_im->FillAmount(), 0.f);
  mt->AddDayMoney();
  EXPECT_EQ(Balance(), "0");
  // Lands 60 + 70 = 130 s after the start, so 13 * 12 / 10 = 15.6 shows as 15.
  WallClock::Advance(2h + 70s);
  w.Step(2);
  EXPECT_EQ(mt->money, 15) << "13 ticks since the start";
}

TEST_F(MoneyTimeTest, BadSavedValuesAreReportedOnceAndNeitherCreateNorLoseCoins) {
  // A period start that is not a date: the period goes on after the ticks already counted.
  Pref().Time1("not a time");
  Pref().DayMoneyH(6);
  Pref().DayMoneyP(6);
  Pref().SetString(MoneyTime::SegmentKey(0), "lots");
  testing_support::LogCapture log;
  LoadMenu();
  w.Step(3);
  EXPECT_EQ(log.Count("is not a date and time"), 1);
  EXPECT_EQ(log.Count("does not hold a whole number"), 1);
  EXPECT_EQ(mt->money, 7) << "the 6 counted ticks, valued again";
  Travel(10s);
  EXPECT_EQ(Pref().DayMoneyH(), 7);

  // A negative tick count credits no tick twice, nor a hundred thousand that never passed.
  Pref().DayMoneyH(-100000);
  w.Step(2);
  EXPECT_TRUE(log.Contains("DayMoneyH -100000 is below 0"));
  // The count returns to the 7 reached before the bad value, worth 7 * 12 / 10 = 8.
  EXPECT_EQ(Pref().DayMoneyH(), 7);
  EXPECT_EQ(mt->money, 8);

  // A balance that does not read counts as 0 (the save's rules say so): collecting pays onto it.
  Pref().MoneyNum("abc");
  mt->SetMoney();
  EXPECT_EQ(Balance(), "8");
  EXPECT_EQ(mt->money, 0);
  EXPECT_EQ(Pref().DayMoneyLevel(), 1);

  // A price that does not read is the start price at level 1.
  Pref().MoneyNum("1000");
  Pref().DayNeedMoney("cheap");
  // The fallback price of 235 is really charged, 1000 - 235 = 765; an unreadable price must not
  // make the upgrade free.
  mt->DayMoney();
  EXPECT_EQ(Balance(), "765");
  EXPECT_EQ(Pref().DayMoneyLevel(), 2);
}

}  // namespace
