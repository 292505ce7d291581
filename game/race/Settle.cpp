// The settlement's place rewards, progress awards and balance arithmetic.
#include "game/race/Settle.h"

#include <charconv>
#include <limits>

namespace settle {

int PlaceReward(int index, int level) {
  static constexpr int kBase[] = {100, 80, 50, 30, 20, 2};
  int i = index < 0 ? 0 : index > 5 ? 5 : index;
  double c = kBase[i];
  // Each level above 1 adds a tenth of the base: index 5 at level 4 gives 0.3 * 2 + 2 = 2.6, paid
  // as 2.
  double v = ((static_cast<double>(level) - 1.0) * 0.1) * c + c;
  return static_cast<int>(v);  // truncation toward zero
}

float ProgressAward(int index) {
  switch (index) {
    case 0: return 1.0f;
    case 1: return 0.5f;
    case 2: return 0.2f;
    default: return 0.0f;
  }
}

std::string AddCoins(const std::string& balance, std::int64_t coins) {
  std::int64_t v = 0;
  // Text that doesn't start with a number, or whose number overflows 64 bits, leaves v at 0.
  std::from_chars(balance.data(), balance.data() + balance.size(), v);
  std::int64_t sum;
  // A sum overflows only when both operands share a sign, so the sign of coins picks the limit.
  if (__builtin_add_overflow(v, coins, &sum))
    sum = coins > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  return std::to_string(sum);
}

}  // namespace settle
