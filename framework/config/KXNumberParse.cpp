// A small state machine for the lenient number style: leading part (sign or "(", currency sign, white space),
// digits with group separators, fraction, exponent, trailing part (currency sign, sign or ")", white space).
// The digits are kept as text with a decimal exponent, so that integers are checked exactly and floating
// values are rounded once.
#include "framework/config/KXNumberParse.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Turns text into integers or floating values, giving nullopt for text that does not fit the
// style. Parse scans the text once from left to right into a Number, a sign with decimal digits
// and a power of ten, without computing a value. ToInteger then shifts and range-checks those
// digits exactly, while ToFloating hands them to std::from_chars and tries the NaN and infinity
// words when Parse fails. IntPlain goes its own way with a stricter scan and shares only the
// white-space test.
constexpr std::string_view kCurrency = "\xC2\xA4";  // ¤, the invariant currency sign
constexpr size_t kMaxDigits = 800;                 // more than any double needs for correct rounding
// Bounds the exponent while it is read: growth stops once it reaches this value, so it stays below
// 10,000,000 and the 64-bit sums cannot overflow.
constexpr std::int64_t kMaxExponent = 1'000'000;

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// "12.50" becomes digits "1250" with exponent -2, and "0.05" becomes digits "5" with exponent -2.
struct Number {
  bool negative = false;
  bool nan = false, infinity = false;
  std::string digits;  // significant digits, no leading zeros; empty for zero
  std::int64_t exponent = 0;  // value = digits * 10^exponent
  bool droppedNonZero = false;  // digits beyond kMaxDigits that were not zero
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// Handles what Parse cannot read as digits. A sign before NaN is accepted but not kept, while
// infinity keeps it.
bool ParseSpecial(std::string_view s, Number& n) {
  while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
  bool neg = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    neg = s.front() == '-';
    s.remove_prefix(1);
  }
  if (EqualsNoCase(s, "NaN")) {
    n.nan = true;
    return true;
  }
  if (EqualsNoCase(s, "Infinity") || s == "\xE2\x88\x9E") {
    n.infinity = true;
    n.negative = neg;
    return true;
  }
  return false;
}

// Returns false on the first character that fits no part, and may leave n half filled then. The
// sign, paren and currency flags span the leading and trailing parts, so each may occur once: "5-"
// is -5, but "-5-" and "-(5)" fail.
bool Parse(std::string_view s, Number& n) {
  size_t i = 0;
  const size_t len = s.size();
  bool sign = false, paren = false, currency = false;
  auto startsCurrency = [&] { return s.substr(i, kCurrency.size()) == kCurrency; };
  while (i < len && IsWhite(s[i])) ++i;
  // Leading part.
  for (;;) {
    if (i >= len) return false;
    char c = s[i];
    if (!sign && !paren && (c == '+' || c == '-')) {
      sign = true;
      n.negative = c == '-';
      ++i;
    } else if (!sign && !paren && c == '(') {
      paren = true;
      n.negative = true;
      ++i;
    } else if (!currency && startsCurrency()) {
      currency = true;
      // White space inside the leading part is skipped only after the currency sign, so "- 5"
      // fails.
      i += kCurrency.size();
      while (i < len && IsWhite(s[i])) ++i;
    } else {
      break;
    }
  }
  // Digits.
  bool anyDigit = false;
  auto addDigit = [&](char d, bool fraction) {
    anyDigit = true;
    // Leading zeros are not stored, but one in the fraction still moves the decimal point, which
    // keeps the 5 of "0.05" at the right power.
    if (n.digits.empty() && d == '0') {
      if (fraction) --n.exponent;
      return;
    }
    if (n.digits.size() < kMaxDigits) {
      n.digits.push_back(d);
      if (fraction) --n.exponent;
    } else {
      if (d != '0') n.droppedNonZero = true;
      // A dropped digit before the point still multiplies the value by ten, so the exponent takes
      // its place; a dropped fraction digit changes no power.
      if (!fraction) ++n.exponent;
    }
  };
  while (i < len) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      addDigit(c, false);
      // Group sizes are not checked: "1,2,3" reads as 123. A comma before the first digit or in
      // the fraction fails.
      ++i;
    } else if (c == ',' && anyDigit) {
      ++i;
    } else {
      break;
    }
  }
  if (i < len && s[i] == '.') {
    ++i;
    while (i < len && s[i] >= '0' && s[i] <= '9') addDigit(s[i++], true);
  }
  // Either side of the point may be empty, as in ".5" and "5.", but not both.
  if (!anyDigit) return false;
  // Exponent: only taken when digits follow, otherwise the "e" is left for the trailing part (and fails).
  if (i < len && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    bool expNeg = false;
    if (j < len && (s[j] == '+' || s[j] == '-')) expNeg = s[j++] == '-';
    if (j < len && s[j] >= '0' && s[j] <= '9') {
      std::int64_t e = 0;
      while (j < len && s[j] >= '0' && s[j] <= '9') {
        // Further digits are still consumed after the cap, so a very long exponent remains
        // well-formed text.
        if (e < kMaxExponent) e = e * 10 + (s[j] - '0');
        ++j;
      }
      n.exponent += expNeg ? -e : e;
      i = j;
    }
  }
  // Trailing part.
  bool closed = false;
  while (i < len) {
    char c = s[i];
    if (IsWhite(c)) {
      ++i;
    } else if (!sign && !paren && (c == '+' || c == '-')) {
      sign = true;
      n.negative = c == '-';
      ++i;
    } else if (paren && !closed && c == ')') {
      closed = true;
      ++i;
    } else if (!currency && startsCurrency()) {
      currency = true;
      i += kCurrency.size();
    } else {
      return false;
    }
  }
  if (paren && !closed) return false;
  // Zero has one form: "0.00" arrives here with exponent -2. The sign is kept, which lets the
  // floating forms return -0.
  if (n.digits.empty()) n.exponent = 0;
  return true;
}

// Works on text throughout, so no rounding can hide a fraction: "1.5e1" gives digits "15" with
// exponent 0, hence 15, while "1.50" gives "150" with exponent -2 and fails on the 5.
template <class T>
std::optional<T> ToInteger(std::string_view text) {
  Number n;
  if (!Parse(text, n)) return std::nullopt;
  if (n.digits.empty()) return T{0};
  // A nonzero digit past the limit means over 800 significant digits, which no 64-bit integer has.
  if (n.droppedNonZero) return std::nullopt;
  std::string whole = n.digits;
  if (n.exponent >= 0) {
    // The first digit is nonzero, so the value is at least 10^21, beyond 64 bits; this also keeps
    // the append below small.
    if (n.exponent > 20) return std::nullopt;
    whole.append(static_cast<size_t>(n.exponent), '0');
  } else {
    std::int64_t cut = -n.exponent;
    if (cut >= static_cast<std::int64_t>(whole.size())) return std::nullopt;  // nonzero digits all in the fraction
    for (size_t k = whole.size() - static_cast<size_t>(cut); k < whole.size(); ++k)
      if (whole[k] != '0') return std::nullopt;
    whole.resize(whole.size() - static_cast<size_t>(cut));
  }
  if (whole.size() > 20) return std::nullopt;
  std::uint64_t mag = 0;
  for (char d : whole) {
    std::uint64_t digit = static_cast<std::uint64_t>(d - '0');
    // Tests before multiplying, because unsigned arithmetic would wrap around unnoticed.
    if (mag > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    mag = mag * 10 + digit;
  }
  const std::uint64_t maxPos = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
  if (n.negative) {
    if (mag > maxPos + 1) return std::nullopt;
    // The minimum has a magnitude one above the maximum, 2147483648 for 32 bits. It is returned
    // directly because negating that magnitude in 64 bits would overflow for the 64-bit type.
    if (mag == maxPos + 1) return std::numeric_limits<T>::min();
    return static_cast<T>(-static_cast<std::int64_t>(mag));
  }
  if (mag > maxPos) return std::nullopt;
  return static_cast<T>(mag);
}

template <class T>
std::optional<T> ToFloating(std::string_view text) {
  Number n;
  if (!Parse(text, n)) {
    // Parse may already have set the sign or other fields before failing, so the second attempt
    // starts afresh.
    n = Number{};
    if (!ParseSpecial(text, n)) return std::nullopt;
  }
  if (n.nan) return std::numeric_limits<T>::quiet_NaN();
  T sign = n.negative ? T(-1) : T(1);
  if (n.infinity) return sign * std::numeric_limits<T>::infinity();
  if (n.digits.empty()) return sign * T(0);
  std::string buf = n.digits + "e" + std::to_string(n.exponent);
  T v{};
  auto r = std::from_chars(buf.data(), buf.data() + buf.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    // The magnitude decides: above the range is infinity, below it zero.
    std::int64_t magnitude = n.exponent + static_cast<std::int64_t>(n.digits.size());
    return magnitude > 0 ? sign * std::numeric_limits<T>::infinity() : sign * T(0);
  }
  if (r.ec != std::errc()) return std::nullopt;
  return sign * v;
}

}  // namespace

std::optional<std::int32_t> KXNumberParse::Int(std::string_view text) { return ToInteger<std::int32_t>(text); }
std::optional<std::int64_t> KXNumberParse::Long(std::string_view text) { return ToInteger<std::int64_t>(text); }
std::optional<double> KXNumberParse::Double(std::string_view text) { return ToFloating<double>(text); }
std::optional<float> KXNumberParse::Float(std::string_view text) { return ToFloating<float>(text); }

std::optional<std::int32_t> KXNumberParse::IntPlain(std::string_view s) {
  while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
  bool neg = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    neg = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  std::int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
    // Checked after each digit so that v cannot overflow. 2147483648 itself must pass here because
    // it is valid after a minus sign; the range test below rejects it when positive.
    if (v > 2147483648LL) return std::nullopt;
  }
  if (neg) v = -v;
  if (v > std::numeric_limits<std::int32_t>::max() || v < std::numeric_limits<std::int32_t>::min())
    return std::nullopt;
  return static_cast<std::int32_t>(v);
}
