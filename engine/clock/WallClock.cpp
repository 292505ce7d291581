// The wall clock: the system clock, or a fixed moment that tests set and advance.
#include "engine/clock/WallClock.h"

#include <ctime>
#include <mutex>

namespace engine {

namespace {
// Gives the time and converts it to and from local fields, with two independent overrides: a fixed
// moment and a fixed UTC offset. This mutex guards both; the conversions copy the offset under it
// and do the calendar work after releasing it. ToLocal and FromLocal undo each other only while
// the same offset is in force.
std::mutex gMu;
std::optional<WallClock::TimePoint> gFixed;
std::optional<int> gOffset;
}  // namespace

WallClock::TimePoint WallClock::Now() {
  std::lock_guard<std::mutex> l(gMu);
  return gFixed ? *gFixed : std::chrono::system_clock::now();
}

std::int64_t WallClock::NowMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Now().time_since_epoch()).count();
}

void WallClock::Set(TimePoint t) {
  std::lock_guard<std::mutex> l(gMu);
  gFixed = t;
}

void WallClock::Advance(std::chrono::milliseconds d) {
  std::lock_guard<std::mutex> l(gMu);
  // Without a fixed moment, this takes the system time plus d and freezes the clock there.
  gFixed = (gFixed ? *gFixed : std::chrono::system_clock::now()) + d;
}

void WallClock::SetUtcOffsetMinutes(std::optional<int> minutes) {
  std::lock_guard<std::mutex> l(gMu);
  gOffset = minutes;
}

void WallClock::Reset() {
  std::lock_guard<std::mutex> l(gMu);
  gFixed.reset();
  gOffset.reset();
}

static void FillFromTm(const std::tm& tm, LocalDateTime& d) {
  d.year = tm.tm_year + 1900;
  d.month = tm.tm_mon + 1;
  d.day = tm.tm_mday;
  d.hour = tm.tm_hour;
  d.minute = tm.tm_min;
  d.second = tm.tm_sec;
  d.weekday = tm.tm_wday;
  d.yearDay = tm.tm_yday;
}

LocalDateTime WallClock::ToLocal(TimePoint t) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
  // Rounds down before 1970 too, so the milliseconds stay in 0..999: -1 ms gives second -1 and 999
  // ms.
  std::int64_t secs = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
  int milli = static_cast<int>(ms - secs * 1000);
  std::optional<int> offset;
  {
    std::lock_guard<std::mutex> l(gMu);
    offset = gOffset;
  }
  LocalDateTime d;
  std::tm tm{};
  if (offset) {
    // Shifting first makes the UTC fields read as local ones: with offset 120, 00:00 UTC shows as
    // 02:00.
    std::time_t tt = static_cast<std::time_t>(secs + *offset * 60);
    gmtime_r(&tt, &tm);
    FillFromTm(tm, d);
    d.utcOffsetMinutes = *offset;
  } else {
    std::time_t tt = static_cast<std::time_t>(secs);
    localtime_r(&tt, &tm);
    FillFromTm(tm, d);
    d.utcOffsetMinutes = static_cast<int>(tm.tm_gmtoff / 60);
  }
  d.millisecond = milli;
  return d;
}

WallClock::TimePoint WallClock::FromLocal(const LocalDateTime& d) {
  std::tm tm{};
  tm.tm_year = d.year - 1900;
  tm.tm_mon = d.month - 1;
  tm.tm_mday = d.day;
  tm.tm_hour = d.hour;
  tm.tm_min = d.minute;
  tm.tm_sec = d.second;
  // -1 lets mktime work out whether daylight saving applies.
  tm.tm_isdst = -1;
  std::optional<int> offset;
  {
    std::lock_guard<std::mutex> l(gMu);
    offset = gOffset;
  }
  std::int64_t secs;
  // Takes the shift back: 02:00 at offset 120 becomes 00:00 UTC. Both calls carry over fields out
  // of range, so 32 January is 1 February.
  if (offset) secs = static_cast<std::int64_t>(timegm(&tm)) - *offset * 60;
  else secs = static_cast<std::int64_t>(mktime(&tm));
  return TimePoint(std::chrono::milliseconds(secs * 1000 + d.millisecond));
}

}  // namespace engine
