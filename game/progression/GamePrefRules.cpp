// The table of saved values and how a stored value is brought into it.
#include "game/progression/GamePrefRules.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <string_view>

#include "engine/log/Log.h"
#include "framework/config/KXNumberParse.h"

namespace {

using K = GamePrefRule::Kind;
constexpr double kMaxCoins = 9.2e18;  // below the largest 64-bit integer, so additions are checked there

// Sorted by key (byte order) for the lookup. The ranges are what the game's code can run with: the counts
// it loops over, the indices it picks art with, the counters it adds one to. (The tunnel scenery index is
// checked where the course picks its scenery, against the sceneries the scene has.)
constexpr GamePrefRule kRules[] = {
    {"AINum", K::Int, 0, 15},                     // AI racers placed (four to fifteen in play)
    {"Count1000数量", K::Int, 0, 7},              // skins left in each shop tier
    {"Count200数量", K::Int, 0, 3},
    {"Count2500数量", K::Int, 0, 8},
    {"Count600数量", K::Int, 0, 5},
    {"Count终生解锁一次", K::Int, 0, 1},          // once-flag
    {"Count障碍解锁顺序", K::Int, 0, 9},          // step in the fixed unlock order
    {"DayNeedMoney", K::Coins, 0, kMaxCoins},
    {"Level", K::Int, 1, 25},                     // the badge art exists for 1 to 25
    {"LevelUpNum", K::Float, 0, 50},              // the menu's bar animates towards it by 0.01 a frame
    {"LevelUpNum_old", K::Float, 0, 50},
    {"MoneyNum", K::Coins, 0, kMaxCoins},
    {"NeedZANum", K::Int, 1, 200},                // obstacles laid; none would leave a race without a finish
    {"ReliveNum", K::Int, 0, 1},
    {"SphereNum", K::Int, 0, 23},                 // one of the 24 skins
    {"TRACK", K::Int, 1, 2147483647},             // shown in the HUD; raised by one at each finish, up to the top
    {"ZAdis", K::Float, 100, 1000},               // distance between obstacles: the course length follows
};

std::mutex gMu;
// Per rule, the stored values already reported (their text), so that each repair is logged once and a value
// read every frame costs a look-up, not a message.
std::map<const GamePrefRule*, std::set<std::string, std::less<>>> gReported;

bool FirstTime(const GamePrefRule& r, std::string_view stored) {
  std::lock_guard<std::mutex> lock(gMu);
  auto& seen = gReported[&r];
  if (seen.find(stored) != seen.end()) return false;
  seen.emplace(stored);
  return true;
}

void Report(const GamePrefRule& r, std::string_view stored, const std::string& used, const std::string& why) {
  engine::Log::Warning(std::string("the saved ") + r.key + " " + std::string(stored) + " " + why +
                       "; the game uses " + used);
}

// A number's text in a buffer of the caller's, without allocating.
std::string_view NumText(char (&buf)[32], double v) {
  int n = std::snprintf(buf, sizeof buf, "%.9g", v);
  return std::string_view(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

std::string RangeText(const GamePrefRule& r) {
  return Num(r.lo) + " to " + Num(r.hi);
}

}  // namespace

namespace GamePrefRules {

const GamePrefRule* Find(std::string_view key) {
  size_t lo = 0, hi = std::size(kRules);
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    std::string_view k = kRules[mid].key;
    if (k == key) return &kRules[mid];
    if (k < key) lo = mid + 1;
    else hi = mid;
  }
  return nullptr;
}

std::int32_t CheckInt(const GamePrefRule& r, std::int32_t stored) {
  const double v = stored;
  if (v >= r.lo && v <= r.hi) return stored;
  const auto used = static_cast<std::int32_t>(v < r.lo ? r.lo : r.hi);
  char buf[32];
  const std::string_view text = NumText(buf, v);
  if (FirstTime(r, text)) Report(r, text, std::to_string(used), "is out of range (" + RangeText(r) + ")");
  return used;
}

float CheckFloat(const GamePrefRule& r, float stored, float def) {
  char buf[32];
  const std::string_view text = NumText(buf, stored);
  if (!std::isfinite(stored)) {
    if (FirstTime(r, text)) Report(r, text, Num(def), "is not a finite number");
    return def;
  }
  const double v = stored;
  if (v >= r.lo && v <= r.hi) return stored;
  const auto used = static_cast<float>(v < r.lo ? r.lo : r.hi);
  if (FirstTime(r, text)) Report(r, text, Num(used), "is out of range (" + RangeText(r) + ")");
  return used;
}

std::string CheckCoins(const GamePrefRule& r, const std::string& stored, const std::string& def) {
  std::int64_t v = 0;
  auto [p, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), v);
  const bool plain = !stored.empty() && ec == std::errc() && p == stored.data() + stored.size();
  if (plain && static_cast<double>(v) >= r.lo && static_cast<double>(v) <= r.hi) return stored;
  const bool first = FirstTime(r, stored);
  if (!plain) {
    // A text another tool wrote ("1,234", " 56 ") still says how many coins there are.
    auto lenient = KXNumberParse::Long(stored);
    if (!lenient) {
      if (first) Report(r, "'" + stored + "'", def, "is not a whole number");
      return def;
    }
    v = *lenient;
  }
  const double d = static_cast<double>(v);
  std::int64_t used = v;
  if (d < r.lo) used = static_cast<std::int64_t>(r.lo);
  if (d > r.hi) used = static_cast<std::int64_t>(r.hi);
  if (first)
    Report(r, "'" + stored + "'", std::to_string(used),
           used == v ? "is not plain decimal digits" : "is out of range (" + RangeText(r) + ")");
  return std::to_string(used);
}

void ReportWrongType(const GamePrefRule& r, const char* want) {
  // One report per key for a value of the wrong type, whatever it holds.
  if (FirstTime(r, "\x1f(type)")) Report(r, "value", "its default", std::string("is not ") + want);
}

std::string RefuseInt(std::string_view key, std::int64_t v) {
  const GamePrefRule* r = Find(key);
  if (!r || r->kind != K::Int || (static_cast<double>(v) >= r->lo && static_cast<double>(v) <= r->hi)) return "";
  return std::string(key) + " must be " + RangeText(*r);
}

std::string RefuseFloat(std::string_view key, double v) {
  const GamePrefRule* r = Find(key);
  if (!std::isfinite(v)) return std::string(key) + " must be a finite number";
  if (!r || r->kind != K::Float || (v >= r->lo && v <= r->hi)) return "";
  return std::string(key) + " must be " + RangeText(*r);
}

std::string RefuseCoins(std::string_view key, const std::string& text) {
  const GamePrefRule* r = Find(key);
  if (!r || r->kind != K::Coins) return "";
  std::int64_t v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || p != text.data() + text.size())
    return std::string(key) + " must be a whole number (64-bit)";
  if (static_cast<double>(v) < r->lo || static_cast<double>(v) > r->hi)
    return std::string(key) + " must be " + std::to_string(static_cast<std::int64_t>(r->lo)) + " or more";
  return "";
}

}  // namespace GamePrefRules
