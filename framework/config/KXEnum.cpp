// The name and number helpers behind KXEnum's templates.
#include "framework/config/KXEnum.h"

// Supplies the ASCII-only text steps that EnumFromString chains: trim the input, compare it with
// each name ignoring case, then try it as a decimal number. None of them depends on the locale.
std::string_view KXEnum::TrimAscii(std::string_view s) {
  auto white = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!s.empty() && white(s.front())) s.remove_prefix(1);
  while (!s.empty() && white(s.back())) s.remove_suffix(1);
  return s;
}

bool KXEnum::EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool KXEnum::ParseDecimal(std::string_view s, std::int64_t& out) {
  bool neg = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    neg = s[0] == '-';
    s.remove_prefix(1);
  }
  // Ten digits fit 2147483648 and keep v far from 64-bit overflow. Leading zeros count too, so
  // "00000000001" is refused.
  if (s.empty() || s.size() > 10) return false;
  std::int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  // The negative side reaches one further: "-2147483648" passes, "2147483648" fails and leaves out
  // untouched.
  if (v > 2147483648LL || (!neg && v > 2147483647LL)) return false;
  out = neg ? -v : v;
  return true;
}
