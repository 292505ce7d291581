// The wall clock with the local time zone. Tests replace it with a settable clock.
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>

namespace engine {

// A broken-down local date and time.
struct LocalDateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
  int weekday = 4;            // 0 = Sunday
  int yearDay = 0;            // 0-based
  int utcOffsetMinutes = 0;   // local time minus UTC
};

class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  static TimePoint Now();
  // Milliseconds since the Unix epoch.
  static std::int64_t NowMillis();
  static LocalDateTime ToLocal(TimePoint t);
  static LocalDateTime LocalNow() { return ToLocal(Now()); }
  static TimePoint FromLocal(const LocalDateTime& d);
  // Tests: fix the clock at a moment (and optionally an offset from UTC); Reset returns to the system clock.
  static void Set(TimePoint t);
  static void Advance(std::chrono::milliseconds d);
  static void SetUtcOffsetMinutes(std::optional<int> minutes);
  static void Reset();
};

}  // namespace engine
