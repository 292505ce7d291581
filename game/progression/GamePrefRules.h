// What the game can run with, for every value it takes from the save: one table, used when a value is read
// (GamePref's getters, so a save written outside the game or damaged in part never reaches a race as it is)
// and by `velmora prefs set`, which refuses what the table would change. A stored value out of its range is
// clamped into it; a float that is not finite, a value of the wrong type or a coin text that reads as no
// number gives the default. Each such repair is logged once; nothing is written back unless the game writes
// the key anyway.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct GamePrefRule {
  enum class Kind { Int, Float, Coins };
  const char* key;
  Kind kind;
  double lo, hi;  // inclusive
};

namespace GamePrefRules {

// The rule of a key, null for a key the table does not cover.
const GamePrefRule* Find(std::string_view key);

// The value the game runs with for a stored one (or for a stored value of another type: `wrongType`).
std::int32_t CheckInt(const GamePrefRule& r, std::int32_t stored);
float CheckFloat(const GamePrefRule& r, float stored, float def);
std::string CheckCoins(const GamePrefRule& r, const std::string& stored, const std::string& def);
void ReportWrongType(const GamePrefRule& r, const char* want);

// For `prefs set`: empty when the value (already of the property's type) is one the game runs with as it
// is, else a one-line reason such as "Level must be 1 to 25".
std::string RefuseInt(std::string_view key, std::int64_t v);
std::string RefuseFloat(std::string_view key, double v);
std::string RefuseCoins(std::string_view key, const std::string& text);

}  // namespace GamePrefRules
