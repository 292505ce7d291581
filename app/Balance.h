// `velmora balance`: the economy as the autopilot meets it. Its race lines are gathered into report.json
// (each race's level, place, coins and what the menu paid and cost, with totals) and a chart, drawn on the
// CPU: the balance and the level over the races, and the mean place at each level.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace app {

struct BalanceRace {
  int race = 0, level = 0, place = 0;
  bool win = false;  // crossed the line (GameWin), whatever the place
  std::int64_t coinsPaid = 0, levelUpPaid = 0, idlePaid = 0, spent = 0, balance = 0;
};

inline constexpr int kBalanceChartWidth = 960, kBalanceChartHeight = 720;

// One autoplay JSON line; false when it is not one (a field missing or not a number).
bool ParseRaceLine(const std::string& line, BalanceRace& out);
// The report: {"races": [...], "totals": {...}, "idle_minutes": N}, pretty enough to read.
std::string BalanceJson(const std::vector<BalanceRace>& races, int idleMinutes);
// Writes the chart as a PNG of kBalanceChartWidth x kBalanceChartHeight; false with the reason.
bool WriteBalanceChart(const std::vector<BalanceRace>& races, const std::string& path, std::string& error);

}  // namespace app
