// The engine's culture text: calendar arithmetic, pattern formatting, the lenient reader and number forms.
#include "engine/culture/Culture.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/device/Device.h"

namespace {

using engine::Culture;
using engine::DateTime;

// Weekdays count up from Monday as 1: 1 January 1970, a Thursday, gives 4.
TEST(CultureDateTime, CalendarFieldsAndLimits) {
  struct Case {
    int y, m, d, weekday;
  } cases[] = {{1, 1, 1, 1}, {1970, 1, 1, 4}, {2000, 2, 29, 2}, {2026, 3, 5, 4}, {9999, 12, 31, 5}};
  for (const auto& c : cases) {
    auto dt = DateTime::FromParts(c.y, c.m, c.d, 13, 14, 15, 16);
    // Must stop the test here on failure, since the lines below dereference the result.
    ASSERT_TRUE(dt) << c.y;
    EXPECT_EQ(dt->Year(), c.y);
    EXPECT_EQ(dt->Month(), c.m);
    EXPECT_EQ(dt->Day(), c.d);
    EXPECT_EQ(dt->Hour(), 13);
    EXPECT_EQ(dt->Minute(), 14);
    EXPECT_EQ(dt->Second(), 15);
    EXPECT_EQ(dt->Millisecond(), 16);
    EXPECT_EQ(dt->DayOfWeek(), c.weekday) << c.y << "-" << c.m << "-" << c.d;
  }
  // 1900 divides by 100 but not by 400, so it has no 29 February, while 2000 above has one. Years
  // 0 and 10000 lie just outside the accepted 1 to 9999.
  for (auto bad : {std::array<int, 3>{1900, 2, 29}, {2026, 4, 31}, {0, 1, 1}, {10000, 1, 1}, {2026, 13, 1}})
    EXPECT_FALSE(DateTime::FromParts(bad[0], bad[1], bad[2])) << bad[0] << "-" << bad[1] << "-" << bad[2];
  // Arithmetic past either limit stays at the limit instead of wrapping.
  EXPECT_EQ(DateTime::MaxValue().AddSeconds(10), DateTime::MaxValue());
  EXPECT_EQ(DateTime::MinValue().AddSeconds(-10), DateTime::MinValue());
  // The carry runs from seconds up to the month, as 2026 is no leap year; the parts left out on
  // the right stand for midnight.
  EXPECT_EQ(DateTime::FromParts(2026, 2, 28, 23, 59, 59)->AddSeconds(1), *DateTime::FromParts(2026, 3, 1));
  EXPECT_EQ(Culture::InvariantGeneral(DateTime::MaxValue()), "12/31/9999 23:59:59");
}

TEST(CultureDateTime, ReaderFieldOrders) {
  struct Case {
    const char* text;
    Culture::DateOrder order;
    // A leading four-digit year overrides the order asked for, so 2026/3/5 is 5 March even with
    // the day first. Of the two-digit years, 26 becomes 2026 but 99 becomes 1999.
    DateTime expected;
  } cases[] = {
      {"3/5/2026", Culture::DateOrder::MonthDayYear, *DateTime::FromParts(2026, 3, 5)},
      {"3/5/2026", Culture::DateOrder::DayMonthYear, *DateTime::FromParts(2026, 5, 3)},
      {"2026/3/5", Culture::DateOrder::DayMonthYear, *DateTime::FromParts(2026, 3, 5)},
      {"3/5/26", Culture::DateOrder::MonthDayYear, *DateTime::FromParts(2026, 3, 5)},
      {"3/5/99", Culture::DateOrder::MonthDayYear, *DateTime::FromParts(1999, 3, 5)},
      {"12:00 AM", Culture::DateOrder::MonthDayYear, DateTime::MinValue()},
      {"03/05/2026 23:59:59.9999999", Culture::DateOrder::MonthDayYear,
       DateTime::FromParts(2026, 3, 5, 23, 59, 59)->AddTicks(9999999)},
  };
  for (const auto& c : cases) EXPECT_EQ(Culture::ParseDateTime(c.text, c.order), c.expected) << c.text;
  // In turn: no year, mixed separators, hour 13 with PM, a fourth time part, a point with no
  // digits after it, and a year too large for 32 bits.
  for (const char* bad : {"3/5", "3/5-2026", "13:00 PM", "1:2:3:4", "2026-03-05 07:04:09.", "99999999999/1/1"})
    EXPECT_EQ(Culture::ParseDateTime(bad), std::nullopt) << bad;
  EXPECT_EQ(Culture::OrderOfPattern("yyyy-MM-dd"), Culture::DateOrder::YearMonthDay);
  EXPECT_EQ(Culture::OrderOfPattern("dd.MM.yyyy"), Culture::DateOrder::DayMonthYear);
  // A pattern with no date fields falls back to month first.
  EXPECT_EQ(Culture::OrderOfPattern("HH:mm"), Culture::DateOrder::MonthDayYear);
}

TEST(CultureNumbers, GeneralForm) {
  struct Case {
    double v;
    // Significant digits, not decimals: 16777217 at 7 rounds to 1.677722E+07.
    int digits;
    const char* text;
  } cases[] = {
      {0.1, 15, "0.1"},           {1.0 / 3, 15, "0.333333333333333"}, {1e20, 15, "1E+20"},
      {1e-5, 15, "1E-05"},        {1e-4, 15, "0.0001"},              {123456789012345678.0, 15, "1.23456789012346E+17"},
      {-2.5, 15, "-2.5"},         {100, 15, "100"},                  {0.1f, 7, "0.1"},
      {16777217.0, 7, "1.677722E+07"}, {INFINITY, 15, "Infinity"},   {-INFINITY, 15, "-Infinity"},
      {NAN, 15, "NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(Culture::FormatGeneral(c.v, c.digits), c.text) << c.text;
  // The device culture falls back to the invariant symbols when its locale is unknown.
  engine::Device::SetSystemLocaleOverride("xx_NOWHERE");
  EXPECT_EQ(Culture::DeviceSymbols().decimalSeparator, ".");
  EXPECT_EQ(Culture::FormatGeneralDevice(2.5, 15), "2.5");
  auto dt = *DateTime::FromParts(2026, 3, 5, 7, 4, 9);
  // The day and month are both below 13, so a swapped order would still parse, but as 3 May, and
  // fail here.
  EXPECT_EQ(Culture::ParseDeviceGeneral(Culture::FormatDeviceGeneral(dt)), dt);
  engine::Device::SetSystemLocaleOverride(std::nullopt);
}

}  // namespace
