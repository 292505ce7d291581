// Calendar arithmetic, pattern formatting, the lenient date-time reader and general number text. The device's
// number symbols come from the C library's locale data for the desktop's locale.
#include "engine/culture/Culture.h"

#include <langinfo.h>
#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/device/Device.h"

namespace engine {

namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day falls at its very end.
  y -= m <= 2;
  // Subtracting 399 first makes the truncating division round down for negative years, which keeps
  // yoe within 0 to 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year: (153 * n + 2) / 5 gives the days before month n, with March as 0,
  // so April starts at 31 and May at 61. For 1970-01-01 this yields 306, and the whole sum comes
  // to 0.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, with the same March-based years and 400-year eras of 146097 days.
void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The subtracted terms take out the leap days up to doe, so the last day of a leap year does not
  // spill into the next year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts from March: 9 is December, while 10 and 11 are January and February, which the next
  // line moves back to the following calendar year.
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

// Comes to -719162; subtracting it turns a day number based on 1970 into one based on 0001-01-01.
const std::int64_t kEpochDay0001 = DaysFromCivil(1, 1, 1);

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// The month must be 1 to 12, since it indexes the table directly.
int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// The width is a minimum that does not count the sign, and longer numbers are not cut: 5 at width
// 2 gives "05", 2024 at width 3 stays "2024".
void Pad(std::string& out, long long v, int width) {
  std::string s = std::to_string(v < 0 ? -v : v);
  if (v < 0) out.push_back('-');
  for (int i = static_cast<int>(s.size()); i < width; ++i) out.push_back('0');
  out += s;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

// The last tick of the last day; the date is a valid one, so the optional holds a value.
DateTime DateTime::MaxValue() { return DateTime(FromParts(9999, 12, 31)->ticks_ + kTicksPerDay - 1); }

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond) {
  // The month is checked before the day because DaysInMonth would otherwise read outside its
  // table.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999)
    return std::nullopt;
  std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochDay0001;
  std::int64_t secs = hour * 3600LL + minute * 60LL + second;
  return DateTime(days * kTicksPerDay + secs * kTicksPerSecond + millisecond * kTicksPerMillisecond);
}

DateTime DateTime::FromLocal(const LocalDateTime& d) {
  auto dt = FromParts(d.year, d.month, d.day, d.hour, d.minute, d.second, d.millisecond);
  // A reading with a field out of range, such as second 60, becomes MinValue instead of an error.
  return dt ? *dt : MinValue();
}

DateTime DateTime::Now() { return FromLocal(WallClock::LocalNow()); }

// The division drops the time of day, and the offset moves the day count to the 1970 base that
// CivilFromDays expects.
void DateTime::Civil(int& y, int& m, int& d) const { CivilFromDays(ticks_ / kTicksPerDay + kEpochDay0001, y, m, d); }
int DateTime::Year() const {
  int y, m, d;
  Civil(y, m, d);
  return y;
}
int DateTime::Month() const {
  int y, m, d;
  Civil(y, m, d);
  return m;
}
int DateTime::Day() const {
  int y, m, d;
  Civil(y, m, d);
  return d;
}
int DateTime::DayOfWeek() const { return static_cast<int>((ticks_ / kTicksPerDay + 1) % 7); }  // 0001-01-01: Monday

DateTime DateTime::AddTicks(std::int64_t t) const {
  const std::int64_t max = MaxValue().ticks_;
  // Compares against max - t because ticks_ + t could overflow before the check.
  if (t > 0 && ticks_ > max - t) return DateTime(max);
  if (t < 0 && ticks_ < -t) return DateTime(0);
  return DateTime(ticks_ + t);
}

DateTime DateTime::AddSeconds(double s) const {
  double t = s * static_cast<double>(kTicksPerSecond);
  // Only NaN differs from itself; it leaves the time unchanged.
  if (!(t == t)) return *this;
  // The bound lies just inside the 64-bit range, so llround has a result that fits, and AddTicks
  // then clamps to the calendar range. Infinities are handled here too.
  if (t > 9.2e18) t = 9.2e18;
  if (t < -9.2e18) t = -9.2e18;
  return AddTicks(static_cast<std::int64_t>(std::llround(t)));
}

// Walks the pattern in runs of one repeated character; the length of the run picks the width.
// Quotes and backslashes move i themselves and skip the common step at the bottom.
std::string Culture::FormatDateTime(const DateTime& dt, std::string_view p) {
  std::string out;
  int y = dt.Year(), mo = dt.Month(), d = dt.Day(), h = dt.Hour(), mi = dt.Minute(), s = dt.Second();
  std::int64_t frac = dt.Ticks() % DateTime::kTicksPerSecond;  // 7 digits
  size_t i = 0;
  while (i < p.size()) {
    char c = p[i];
    size_t n = 1;
    while (i + n < p.size() && p[i + n] == c) ++n;
    switch (c) {
      case 'y':
        // One or two letters keep only the last two digits of the year: 2005 gives "5" for y and
        // "05" for yy.
        if (n <= 2) Pad(out, y % 100, static_cast<int>(n));
        else Pad(out, y, static_cast<int>(n));
        break;
      case 'M': Pad(out, mo, n >= 2 ? 2 : 1); break;
      case 'd': Pad(out, d, n >= 2 ? 2 : 1); break;
      case 'H': Pad(out, h, n >= 2 ? 2 : 1); break;
      // Hours 0 and 12 both show as 12, and 13 shows as 1.
      case 'h': Pad(out, h % 12 == 0 ? 12 : h % 12, n >= 2 ? 2 : 1); break;
      case 'm': Pad(out, mi, n >= 2 ? 2 : 1); break;
      case 's': Pad(out, s, n >= 2 ? 2 : 1); break;
      case 'f': {
        size_t digits = n > 7 ? 7 : n;
        std::int64_t v = frac;
        // Drops digits from the right without rounding: 1234567 ticks under fff become 123.
        for (size_t k = digits; k < 7; ++k) v /= 10;
        Pad(out, v, static_cast<int>(digits));
        break;
      }
      case 't': out += n >= 2 ? (h < 12 ? "AM" : "PM") : (h < 12 ? "A" : "P"); break;
      case '\'':
      case '"': {
        size_t end = p.find(c, i + 1);
        // Without a closing quote the rest of the pattern is taken literally.
        if (end == std::string_view::npos) end = p.size();
        out.append(p.substr(i + 1, end - i - 1));
        i = end < p.size() ? end + 1 : end;
        continue;
      }
      case '\\':
        // A backslash at the very end writes nothing.
        if (i + 1 < p.size()) out.push_back(p[i + 1]);
        i += 2;
        continue;
      default:
        out.append(n, c);
        break;
    }
    i += n;
  }
  return out;
}

std::string Culture::InvariantGeneral(const DateTime& dt) { return FormatDateTime(dt, "MM/dd/yyyy HH:mm:ss"); }

// Only the first y, M and d count. A pattern with a year but neither month nor day also gives
// YearMonthDay.
Culture::DateOrder Culture::OrderOfPattern(std::string_view p) {
  size_t y = p.find('y'), m = p.find('M'), d = p.find('d');
  if (y != std::string_view::npos && (m == std::string_view::npos || y < m) && (d == std::string_view::npos || y < d))
    return DateOrder::YearMonthDay;
  if (d != std::string_view::npos && m != std::string_view::npos && d < m) return DateOrder::DayMonthYear;
  return DateOrder::MonthDayYear;
}

// Tries a date first; if the first number is not followed by a date separator, goes back and reads
// the text as a time. Each part must be read fully, as leftover text makes the result empty.
std::optional<DateTime> Culture::ParseDateTime(std::string_view t, DateOrder order) {
  size_t i = 0;
  auto skipWs = [&] {
    while (i < t.size() && IsSpace(t[i])) ++i;
  };
  // A run of digits (at most 9 so that it fits) and its length.
  auto number = [&](long& v, size_t& len) {
    size_t start = i;
    v = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9' && i - start < 9) v = v * 10 + (t[i++] - '0');
    len = i - start;
    // A tenth digit fails the number instead of leaving the rest to be read as another field.
    if (i < t.size() && t[i] >= '0' && t[i] <= '9') return false;
    return len > 0;
  };
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  std::int64_t fracTicks = 0;
  skipWs();
  size_t save = i;
  long n1 = 0, n2 = 0, n3 = 0;
  size_t l1 = 0, l2 = 0, l3 = 0;
  bool haveDate = false;
  if (number(n1, l1)) {
    skipWs();
    if (i < t.size() && (t[i] == '/' || t[i] == '-' || t[i] == '.')) {
      char sep = t[i++];
      skipWs();
      if (!number(n2, l2)) return std::nullopt;
      skipWs();
      // Both separators must be the same, so "1/2-2024" is refused.
      if (i >= t.size() || t[i] != sep) return std::nullopt;
      ++i;
      skipWs();
      if (!number(n3, l3)) return std::nullopt;
      haveDate = true;
    }
  }
  if (haveDate) {
    long y, m, d;
    size_t ylen;
    // A first number of three or more digits is the year whatever order was asked for.
    if (l1 >= 3 || order == DateOrder::YearMonthDay) {
      y = n1, m = n2, d = n3, ylen = l1;
    } else if (order == DateOrder::DayMonthYear) {
      d = n1, m = n2, y = n3, ylen = l3;
    } else {
      m = n1, d = n2, y = n3, ylen = l3;
    }
    // Years written with one or two digits fall in 1950 to 2049: 49 becomes 2049 and 50 becomes
    // 1950.
    if (ylen <= 2) y += y <= 49 ? 2000 : 1900;
    // Only the upper bounds are checked here, before narrowing to int; zeros and days such as 30
    // February are caught by FromParts below.
    if (y > 9999 || m > 12 || d > 31) return std::nullopt;
    year = static_cast<int>(y), month = static_cast<int>(m), day = static_cast<int>(d);
    skipWs();
    if (i < t.size() && (t[i] == 'T' || t[i] == 't')) ++i;
    skipWs();
  } else {
    // The number read was not the start of a date, as with the 12 of "12:30", so the time reader
    // starts over from it.
    i = save;
  }
  if (i < t.size()) {
    long h, m, s = 0;
    size_t len;
    if (!number(h, len)) return std::nullopt;
    skipWs();
    if (i >= t.size() || t[i] != ':') return std::nullopt;
    ++i;
    skipWs();
    if (!number(m, len)) return std::nullopt;
    skipWs();
    if (i < t.size() && t[i] == ':') {
      ++i;
      skipWs();
      if (!number(s, len)) return std::nullopt;
      if (i < t.size() && t[i] == '.') {
        ++i;
        // The first digit is worth 1,000,000 ticks, so ".5" adds 5,000,000. After the seventh
        // digit the scale is 0 and further digits are accepted but add nothing.
        std::int64_t scale = DateTime::kTicksPerSecond / 10;
        size_t start = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
          fracTicks += (t[i] - '0') * scale;
          scale /= 10;
          ++i;
        }
        if (i == start) return std::nullopt;
      }
    }
    skipWs();
    if (i < t.size()) {
      // Setting this bit turns an ASCII capital into its small letter; the "m" after it is
      // optional.
      char c = static_cast<char>(t[i] | 0x20);
      if (c != 'a' && c != 'p') return std::nullopt;
      ++i;
      if (i < t.size() && (t[i] | 0x20) == 'm') ++i;
      if (h < 1 || h > 12) return std::nullopt;
      // 12 AM is hour 0, 12 PM stays 12, and 3 PM becomes 15.
      if (c == 'a' && h == 12) h = 0;
      if (c == 'p' && h < 12) h += 12;
      skipWs();
    }
    if (i < t.size() || h > 23 || m > 59 || s > 59) return std::nullopt;
    hour = static_cast<int>(h), minute = static_cast<int>(m), second = static_cast<int>(s);
  } else if (!haveDate) {
    // Empty or blank text ends up here.
    return std::nullopt;
  }
  auto dt = DateTime::FromParts(year, month, day, hour, minute, second);
  if (!dt) return std::nullopt;
  // The fraction is added as ticks because FromParts takes nothing finer than milliseconds.
  return dt->AddTicks(fracTicks);
}

std::string Culture::FormatGeneral(double v, int digits) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (digits < 1) digits = 1;
  char buf[64];
  // to_chars ignores the C locale, so the decimal mark is a point on every device.
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
  std::string s(buf, r.ptr);
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s;
}

Culture::NumberSymbols Culture::DeviceSymbols() {
  NumberSymbols sym;
  std::string name = Device::SystemLocale() + ".UTF-8";
  // A separate locale object leaves the process-wide locale alone. If the system lacks this
  // locale, the invariant symbols are returned.
  locale_t loc = newlocale(LC_NUMERIC_MASK, name.c_str(), static_cast<locale_t>(0));
  if (!loc) return sym;
  const char* dec = nl_langinfo_l(RADIXCHAR, loc);
  const char* grp = nl_langinfo_l(THOUSEP, loc);
  if (dec && *dec) sym.decimalSeparator = dec;
  // An empty group separator is accepted, since a locale may use no grouping, whereas an empty
  // decimal separator keeps the default.
  if (grp) sym.groupSeparator = grp;
  freelocale(loc);
  return sym;
}

std::string Culture::FormatGeneralDevice(double v, int significantDigits) {
  std::string s = FormatGeneral(v, significantDigits);
  auto dot = s.find('.');
  if (dot != std::string::npos) s.replace(dot, 1, DeviceSymbols().decimalSeparator);
  return s;
}

}  // namespace engine

namespace engine {

std::string Culture::DeviceGeneralPattern() {
  std::string pattern = "MM/dd/yyyy";
  std::string name = Device::SystemLocale() + ".UTF-8";
  locale_t loc = newlocale(LC_TIME_MASK, name.c_str(), static_cast<locale_t>(0));
  if (loc) {
    std::string fmt = nl_langinfo_l(D_FMT, loc);
    freelocale(loc);
    // These two shorthands are spelled out so that the searches below can find the fields.
    if (fmt == "%F") fmt = "%Y-%m-%d";
    if (fmt == "%D") fmt = "%m/%d/%y";
    size_t d = fmt.find("%d"), m = fmt.find("%m"), y = fmt.find_first_of("Yy");
    if (d == std::string::npos) d = fmt.find("%e");
    char sep = '/';
    for (size_t i = 0; i + 1 < fmt.size(); ++i)
      if (fmt[i] == '%') {
        // The separator is the character after the first field: "%d.%m.%Y" gives a point. Only the
        // three that ParseDateTime reads are taken; otherwise the slash stays.
        if (i + 2 < fmt.size() && (fmt[i + 2] == '/' || fmt[i + 2] == '-' || fmt[i + 2] == '.')) sep = fmt[i + 2];
        break;
      }
    std::string s(1, sep);
    // If a field is not found, the month-first default pattern is kept.
    if (d != std::string::npos && m != std::string::npos && y != std::string::npos) {
      if (y < m && y < d) pattern = "yyyy" + s + "MM" + s + "dd";
      else if (d < m) pattern = "dd" + s + "MM" + s + "yyyy";
      else pattern = "MM" + s + "dd" + s + "yyyy";
    }
  }
  return pattern + " HH:mm:ss";
}

std::string Culture::FormatDeviceGeneral(const DateTime& dt) { return FormatDateTime(dt, DeviceGeneralPattern()); }

std::optional<DateTime> Culture::ParseDeviceGeneral(std::string_view text) {
  // Uses the order of the pattern that FormatDeviceGeneral writes, so "05/03/2024" reads as 5
  // March where the day comes first.
  return ParseDateTime(text, OrderOfPattern(DeviceGeneralPattern()));
}

}  // namespace engine
