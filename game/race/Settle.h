// The race's settlement rules that do not need the controller: the coins a place pays at a level and the
// progress a finish adds. GameKernelSettle.cpp builds the results screen and the payouts on them.
#pragma once
#include <cstdint>
#include <string>

namespace settle {

// The place reward of ranking index `index` (0 first; 5 and beyond pay the same) for a racer of `level`:
// ((level - 1) * 0.1) * c + c in double precision, truncated toward zero.
int PlaceReward(int index, int level);

// The level-up progress a finish on ranking index `index` adds: 1.0, 0.5, 0.2, then nothing.
float ProgressAward(int index);

// The balance text after adding `coins` to the stored text (signed 64-bit decimal, saturating instead of
// wrapping around).
std::string AddCoins(const std::string& balance, std::int64_t coins);

}  // namespace settle
