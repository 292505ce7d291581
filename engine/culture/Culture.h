// Date-time and number text in the invariant culture and in the device's culture: a calendar date-time value
// counted in ticks, pattern formatting ("yyyy-MM-dd HH:mm:ss.fff" and the like), a lenient date-time reader,
// and the general number forms. Number parsing rules belong to the framework, not here.
#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/clock/WallClock.h"

namespace engine {

// A local calendar date and time: 100-nanosecond ticks since 0001-01-01 00:00:00 (proleptic Gregorian),
// no time zone attached. The range is 0001-01-01 to 9999-12-31.
class DateTime {
 public:
  static constexpr std::int64_t kTicksPerMillisecond = 10'000;
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerDay = 864'000'000'000;

  constexpr DateTime() = default;
  static constexpr DateTime FromTicks(std::int64_t ticks) { return DateTime(ticks); }
  static DateTime MinValue() { return DateTime(0); }
  static DateTime MaxValue();
  // None when a field is out of range (month 13, 30 February, hour 24, ...).
  static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                           int second = 0, int millisecond = 0);
  static DateTime FromLocal(const LocalDateTime& d);
  // The wall clock's local time (the settable clock in tests).
  static DateTime Now();

  std::int64_t Ticks() const { return ticks_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(TimeOfDay() / (3600 * kTicksPerSecond)); }
  int Minute() const { return static_cast<int>(TimeOfDay() / (60 * kTicksPerSecond) % 60); }
  int Second() const { return static_cast<int>(TimeOfDay() / kTicksPerSecond % 60); }
  int Millisecond() const { return static_cast<int>(TimeOfDay() / kTicksPerMillisecond % 1000); }
  int DayOfWeek() const;  // 0 = Sunday
  DateTime Date() const { return DateTime(ticks_ - TimeOfDay()); }
  // Clamped to the valid range.
  DateTime AddTicks(std::int64_t t) const;
  DateTime AddSeconds(double s) const;
  std::int64_t TicksSince(DateTime earlier) const { return ticks_ - earlier.ticks_; }
  auto operator<=>(const DateTime&) const = default;

 private:
  constexpr explicit DateTime(std::int64_t t) : ticks_(t) {}
  std::int64_t TimeOfDay() const { return ticks_ % kTicksPerDay; }
  void Civil(int& y, int& m, int& d) const;
  std::int64_t ticks_ = 0;
};

struct DateTimeFormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Culture {
 public:
  // Order of the numeric date fields a lenient reader assumes when the text itself does not say.
  enum class DateOrder { MonthDayYear, YearMonthDay, DayMonthYear };

  // Custom pattern: yyyy, yy, MM, M, dd, d, HH, H, hh, h, mm, m, ss, s, fff, ff, f, tt; text in single or double
  // quotes and a character after a backslash stand for themselves, as does every other character.
  static std::string FormatDateTime(const DateTime& dt, std::string_view pattern);
  // The invariant general form: MM/dd/yyyy HH:mm:ss.
  static std::string InvariantGeneral(const DateTime& dt);
  // The order of y, M and d in a pattern (MonthDayYear when it names none).
  static DateOrder OrderOfPattern(std::string_view pattern);
  // Lenient reading: white space around and between the parts, a date of three numbers separated by "/", "-"
  // or "." (a four-digit first number means year first, else `order`), an optional time H:mm[:ss[.fraction]]
  // with an optional AM/PM, and "T" between date and time. A date alone is midnight; a time alone falls on
  // 0001-01-01. None when the text does not read as a date-time.
  static std::optional<DateTime> ParseDateTime(std::string_view text, DateOrder order = DateOrder::MonthDayYear);

  // Invariant general number forms: decimal point, no grouping, at most `significantDigits` significant
  // digits, exponent form ("1E+20", "1E-05") for very large and very small magnitudes.
  static std::string FormatGeneral(double v, int significantDigits);
  static std::string FormatInteger(std::int64_t v) { return std::to_string(v); }

  // The device culture's number symbols (from the desktop's locale settings), invariant when unknown.
  struct NumberSymbols {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    std::string negativeSign = "-";
    std::string positiveSign = "+";
  };
  static NumberSymbols InvariantSymbols() { return {}; }
  static NumberSymbols DeviceSymbols();
  // A general number in the device culture (its decimal separator).
  static std::string FormatGeneralDevice(double v, int significantDigits);

  // The device culture's general date-and-time form: its date order and separator with a four-digit year and a
  // 24-hour time to the second; ParseDeviceGeneral reads it back to the same second.
  static std::string DeviceGeneralPattern();
  static std::string FormatDeviceGeneral(const DateTime& dt);
  static std::optional<DateTime> ParseDeviceGeneral(std::string_view text);
};

}  // namespace engine
