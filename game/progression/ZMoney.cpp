// ZMoney: the coin balance label.
#include "game/progression/ZMoney.h"

#include <charconv>
#include <cstring>

#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "game/progression/GamePref.h"

size_t ZMoney::FormatBalance(std::string_view aMoneyNum, char* aOut, size_t aCap) {
  auto copyAsIs = [&] {
    size_t n = aMoneyNum.size() < aCap ? aMoneyNum.size() : aCap;
    std::memcpy(aOut, aMoneyNum.data(), n);
    return n;
  };
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(aMoneyNum.data(), aMoneyNum.data() + aMoneyNum.size(), v);
  if (ec != std::errc() || end != aMoneyNum.data() + aMoneyNum.size()) return copyAsIs();
  if (v < 1000) return copyAsIs();

  const char* unit;
  double divisor;
  if (v > 1000000000000000LL) {
    unit = "P", divisor = 1e15;
  } else if (v > 1000000000000LL) {
    unit = "T", divisor = 1e12;
  } else if (v > 1000000000LL) {
    unit = "G", divisor = 1e9;
  } else if (v > 1000000LL) {
    unit = "M", divisor = 1e6;
  } else {
    unit = "K", divisor = 1e3;
  }
  double q = static_cast<double>(v) / divisor;
  // Up to 15 significant digits in plain notation, then ".00" so that a whole number gains a decimal too.
  char s[64];
  auto res = std::to_chars(s, s + sizeof(s) - 4, q, std::chars_format::general, 15);
  char* p = res.ptr;
  std::memcpy(p, ".00", 3);
  p += 3;
  const char* dot = static_cast<const char*>(std::memchr(s, '.', static_cast<size_t>(p - s)));
  // The whole part, the point and one digit (truncated, not rounded), the unit letter.
  size_t whole = static_cast<size_t>(dot - s);
  size_t n = 0;
  for (size_t i = 0; i < whole && n < aCap; ++i) aOut[n++] = s[i];
  for (size_t i = 0; i < 2 && n < aCap; ++i) aOut[n++] = dot[i];
  if (n < aCap) aOut[n++] = unit[0];
  return n;
}

std::string ZMoney::FormatBalance(std::string_view aMoneyNum) {
  char buf[64];
  return std::string(buf, FormatBalance(aMoneyNum, buf, sizeof(buf)));
}

void ZMoney::Update() {
  if (!Money_text) return;
  GamePref::Text money = GamePref::sInstance().MoneyNum();
  std::string_view stored = money ? std::string_view(*money) : std::string_view("0");
  char buf[64];
  size_t n = FormatBalance(stored, buf, sizeof(buf));
  // Rewritten only when it changes: the label keeps its storage.
  if (Money_text->text.size() != n || std::memcmp(Money_text->text.data(), buf, n) != 0) Money_text->text.assign(buf, n);
}
