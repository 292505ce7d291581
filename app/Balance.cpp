// The balance report's parts: reading the autopilot's race lines, the JSON report and the chart. The chart's
// captions are drawn with the game's own fonts when they can be opened, and left out when not.
#include "app/Balance.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "engine/image/Raster.h"
#include "engine/platform/Backend.h"
#include "engine/render/TextRaster.h"

namespace app {

namespace {

// The value of a flat field: a number, or a string holding one ("balance": "123").
bool Field(const std::string& line, const char* key, std::int64_t& out) {
  // The closing quote is part of the search text, so "level" does not match "levelup_paid". The
  // colon must be followed by exactly one space, as the race lines are expected to write it.
  const std::string k = std::string("\"") + key + "\": ";
  const auto at = line.find(k);
  if (at == std::string::npos) return false;
  size_t p = at + k.size();
  // Steps over the opening quote of a number held in a string. If the line ends here, from_chars
  // gets an empty range and the field counts as missing.
  if (p < line.size() && line[p] == '"') ++p;
  auto [end, ec] = std::from_chars(line.data() + p, line.data() + line.size(), out);
  return ec == std::errc() && end != line.data() + p;
}

bool IntField(const std::string& line, const char* key, int& out) {
  std::int64_t v = 0;
  if (!Field(line, key, v)) return false;
  // Reached only after a successful read, so out keeps its old value when the field is missing.
  out = static_cast<int>(v);
  return true;
}

using engine::Raster;
using engine::Rgba8;

constexpr Rgba8 kBack{250, 248, 252, 255}, kInk{40, 34, 56, 255}, kGrid{222, 218, 230, 255},
    kCoins{232, 160, 0, 255}, kLevel{90, 70, 200, 255}, kBar{60, 170, 140, 255}, kWin{220, 70, 90, 255};

// Captions, when a font opens.
class Captions {
 public:
  Captions() : text_(engine::MakeFontRasterizer()) {}
  // Draws text with its left (align 0), centre (0.5) or right (1) at x and its middle at y.
  void Draw(Raster& r, const std::string& s, int px, float x, float y, Rgba8 c, float align = 0) {
    // Without a rasterizer, or when the text cannot be drawn, the caption is skipped and the rest
    // of the chart is still made.
    if (!text_) return;
    engine::TextBitmap b;
    if (!text_->Draw(s, px, b)) return;
    // Turns the anchor into the bitmap's top left corner: for a text 40 wide at x 100, align 0
    // starts at 100, 0.5 at 80 and 1 at 60.
    r.Stamp(b.coverage, b.width, b.height, static_cast<int>(std::lround(x - align * b.width)),
            static_cast<int>(std::lround(y - b.height * 0.5f)), c);
  }

 private:
  std::unique_ptr<engine::TextRasterizer> text_;
};

// A round step for an axis reaching max with about `ticks` divisions: 1, 2 or 5 times a power of ten.
double NiceStep(double max, int ticks) {
  // The floor of 1 keeps log10 away from zero. For a max of 1234 and 5 ticks, raw is 246.8 and p
  // is 100.
  const double raw = std::max(max, 1.0) / ticks;
  const double p = std::pow(10.0, std::floor(std::log10(raw)));
  // Takes the first multiple that is not below raw: 246.8 passes over 100 and 200 and gives 500.
  // As the step is rounded up, the axis may get fewer divisions than asked for.
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * p >= raw) return m * p;
  return 10 * p;
}

// Shortens axis labels: 1500 stays "1500", 25000 becomes "25k" and 2500000 becomes "2.5M".
std::string Short(double v) {
  char buf[32];
  if (v >= 1e6) std::snprintf(buf, sizeof buf, "%.1fM", v / 1e6);
  else if (v >= 1e4) std::snprintf(buf, sizeof buf, "%.0fk", v / 1e3);
  else std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}

}  // namespace

bool ParseRaceLine(const std::string& line, BalanceRace& out) {
  // Filled apart from out, so that a line lacking one of the eight numbers leaves the caller's
  // race as it was.
  BalanceRace r;
  if (!IntField(line, "race", r.race) || !IntField(line, "level", r.level) || !IntField(line, "place", r.place) ||
      !Field(line, "coins_paid", r.coinsPaid) || !Field(line, "levelup_paid", r.levelUpPaid) ||
      !Field(line, "idle_paid", r.idlePaid) || !Field(line, "spent", r.spent) || !Field(line, "balance", r.balance))
    return false;
  // The result is matched as exact text; a line with another result, or with none, is still
  // accepted and counts as not won.
  r.win = line.find("\"result\": \"GameWin\"") != std::string::npos;
  out = r;
  return true;
}

// Builds the text by hand; it holds only numbers and booleans, so nothing needs escaping. The idle
// income is named "idle_income" here but "idle_paid" in the race lines, so ParseRaceLine does not
// accept the entries of this report.
std::string BalanceJson(const std::vector<BalanceRace>& races, int idleMinutes) {
  std::string o = "{\n  \"idle_minutes\": " + std::to_string(idleMinutes) + ",\n  \"races\": [\n";
  std::int64_t coins = 0, levelUp = 0, idle = 0, spent = 0;
  int wins = 0;
  for (size_t i = 0; i < races.size(); ++i) {
    const BalanceRace& r = races[i];
    // The comma goes after each entry but the last, since JSON allows no trailing one.
    o += "    {\"race\": " + std::to_string(r.race) + ", \"level\": " + std::to_string(r.level) +
         ", \"place\": " + std::to_string(r.place) + ", \"finished\": " + (r.win ? "true" : "false") +
         ", \"coins_paid\": " + std::to_string(r.coinsPaid) + ", \"levelup_paid\": " + std::to_string(r.levelUpPaid) +
         ", \"idle_income\": " + std::to_string(r.idlePaid) + ", \"spent\": " + std::to_string(r.spent) +
         ", \"balance\": " + std::to_string(r.balance) + "}" + (i + 1 < races.size() ? "," : "") + "\n";
    coins += r.coinsPaid;
    levelUp += r.levelUpPaid;
    idle += r.idlePaid;
    spent += r.spent;
    wins += r.win ? 1 : 0;
  }
  // The final level and balance are those of the last entry, so the races must come in the order
  // they were played. An empty list gives zeros instead of calling back() on it.
  o += "  ],\n  \"totals\": {\"races\": " + std::to_string(races.size()) + ", \"finished\": " + std::to_string(wins) +
       ", \"coins_paid\": " + std::to_string(coins) + ", \"levelup_paid\": " + std::to_string(levelUp) +
       ", \"idle_income\": " + std::to_string(idle) + ", \"spent\": " + std::to_string(spent) +
       ", \"final_level\": " + std::to_string(races.empty() ? 0 : races.back().level) +
       ", \"final_balance\": " + std::to_string(races.empty() ? 0 : races.back().balance) + "}\n}\n";
  return o;
}

bool WriteBalanceChart(const std::vector<BalanceRace>& races, const std::string& path, std::string& error) {
  const int W = kBalanceChartWidth, H = kBalanceChartHeight;
  Raster r(W, H, kBack);
  Captions text;
  const int n = static_cast<int>(races.size());

  // Top: the balance (left axis, gold) and the level (right axis, violet) after each race.
  const float L = 90, R = W - 70.f, T = 60, B = 380;
  // Both maxima start at 1, so the axis tops they lead to are above zero and can be divided by,
  // even with no races or with zero balances.
  std::int64_t maxCoins = 1;
  int maxLevel = 1;
  for (const auto& x : races) {
    maxCoins = std::max(maxCoins, x.balance);
    maxLevel = std::max(maxLevel, x.level);
  }
  // The axis ends on a whole step at or above the highest balance: 12300 gives a step of 5000 and
  // a top of 15000.
  const double coinStep = NiceStep(static_cast<double>(maxCoins), 5);
  const double coinTop = std::ceil(static_cast<double>(maxCoins) / coinStep) * coinStep;
  // Levels are whole numbers, so the step is kept at 1 or more: a highest level of 2 would
  // otherwise give half steps.
  const double levelStep = std::max(1.0, NiceStep(maxLevel, 5));
  const double levelTop = std::ceil(maxLevel / levelStep) * levelStep;
  text.Draw(r, "Balance (coins) and level after each race", 22, L, 28, kInk);
  for (double v = 0; v <= coinTop + 0.5; v += coinStep) {
    // Picture y grows downwards, so values are taken off the bottom edge: half of coinTop lies at
    // 380 - 160 = 220.
    const float y = B - static_cast<float>(v / coinTop) * (B - T);
    r.Line(L, y, R, y, 1, kGrid);
    text.Draw(r, Short(v), 15, L - 8, y, kCoins, 1);
  }
  for (double v = 0; v <= levelTop + 0.5; v += levelStep)
    text.Draw(r, Short(v), 15, R + 8, B - static_cast<float>(v / levelTop) * (B - T), kLevel);
  // The first race sits on the left axis and the last on the right one. A single race goes in the
  // middle, which also avoids dividing by n - 1 = 0.
  auto xOf = [&](int i) { return L + (n > 1 ? (R - L) * i / (n - 1) : (R - L) / 2); };
  for (int i = 0; i + 1 < n; ++i) {
    const auto& a = races[static_cast<size_t>(i)];
    const auto& b = races[static_cast<size_t>(i + 1)];
    r.Line(xOf(i), B - static_cast<float>(a.balance / coinTop) * (B - T), xOf(i + 1),
           B - static_cast<float>(b.balance / coinTop) * (B - T), 2.5f, kCoins);
    // The level rises in steps.
    const float ya = B - static_cast<float>(a.level / levelTop) * (B - T);
    const float yb = B - static_cast<float>(b.level / levelTop) * (B - T);
    // The old level is held up to the next race's x, and the upright line there joins it to the
    // new one.
    r.Line(xOf(i), ya, xOf(i + 1), ya, 2.5f, kLevel);
    if (yb != ya) r.Line(xOf(i + 1), ya, xOf(i + 1), yb, 2.5f, kLevel);
  }
  // The loop above draws segments between two races, so a lone race needs a dot for its balance to
  // show.
  if (n == 1) r.Disc(xOf(0), B - static_cast<float>(races[0].balance / coinTop) * (B - T), 3, kCoins);
  r.Line(L, B, R, B, 1.5f, kInk);
  r.Line(L, T, L, B, 1.5f, kInk);
  r.Line(R, T, R, B, 1.5f, kInk);
  text.Draw(r, "race", 15, (L + R) / 2, B + 18, kInk, 0.5f);
  text.Draw(r, "1", 15, L, B + 18, kInk, 0.5f);
  if (n > 1) text.Draw(r, std::to_string(n), 15, R, B + 18, kInk, 0.5f);
  text.Draw(r, "coins", 16, L, T - 14, kCoins);
  text.Draw(r, "level", 16, R, T - 14, kLevel, 1);

  // Bottom: the mean place at each level reached (1 is winning), with each level's share of wins as a dot.
  const float T2 = 470, B2 = H - 50.f;
  std::map<int, std::pair<int, int>> byLevel;  // level -> (races, sum of places)
  std::map<int, int> winsAt;
  int maxPlace = 1;
  for (const auto& x : races) {
    // The first look at a level creates its entry with zeros, and the map keeps the levels in
    // ascending order for the bars.
    auto& e = byLevel[x.level];
    ++e.first;
    e.second += x.place;
    winsAt[x.level] += x.win ? 1 : 0;
    maxPlace = std::max(maxPlace, x.place);
  }
  text.Draw(r, "Mean place at each level (bars; 1 is first) and share of races finished (dots)", 22, L, T2 - 40, kInk);
  // With more than 8 places every second one is labelled, and the last in any case: for 10 places
  // that is 1, 3, 5, 7, 9 and 10.
  const int placeStep = maxPlace > 8 ? 2 : 1;
  for (int p = 1; p <= maxPlace; ++p) {
    // First place lies on the top line and the worst place seen on the bottom one. The lower limit
    // of 1 avoids a division by zero when every race was won in first place.
    const float y = T2 + (B2 - T2) * (p - 1) / std::max(maxPlace - 1, 1);
    r.Line(L, y, R, y, 1, kGrid);
    if ((p - 1) % placeStep == 0 || p == maxPlace) text.Draw(r, std::to_string(p), 15, L - 8, y, kBar, 1);
  }
  text.Draw(r, "100%", 15, R + 8, T2, kWin);
  text.Draw(r, "0%", 15, R + 8, B2, kWin);
  const int levels = static_cast<int>(byLevel.size());
  const float slot = levels > 0 ? (R - L) / levels : 0;
  int k = 0;
  // Thins the captions when there are many levels: 45 levels give 45 / 20 = 2, so every second bar
  // is labelled.
  const int labelEvery = std::max(1, levels / 20);
  for (const auto& [level, e] : byLevel) {
    // Places 1 and 2 at one level give a mean of 1.5; with a worst place of 5 the bar then covers
    // 0.5 / 4, an eighth of the height.
    const double mean = static_cast<double>(e.second) / e.first;
    // Bars hang from the top: a shorter bar is a better place.
    const float y = T2 + static_cast<float>((mean - 1) / std::max(maxPlace - 1, 1)) * (B2 - T2);
    // Leaves 15 percent of the slot free on either side, so neighbouring bars stay apart.
    const float x0 = L + slot * k + slot * 0.15f, x1 = L + slot * (k + 1) - slot * 0.15f;
    // The limits keep a bar visible: at least one pixel wide when the slots are very narrow, and
    // two high when the mean place is exactly 1.
    r.FillRect(static_cast<int>(x0), static_cast<int>(T2), std::max(static_cast<int>(x1), static_cast<int>(x0) + 1),
               static_cast<int>(std::max(y, T2 + 2)), kBar);
    // Every level in byLevel also has an entry in winsAt, filled by the same loop. One win in four
    // races puts the dot a quarter of the way up from the bottom line.
    const float share = static_cast<float>(winsAt[level]) / e.first;
    r.Disc((x0 + x1) / 2, B2 - share * (B2 - T2), std::clamp(slot * 0.2f, 2.f, 5.f), kWin);
    if (k % labelEvery == 0) text.Draw(r, std::to_string(level), 14, (x0 + x1) / 2, B2 + 16, kInk, 0.5f);
    ++k;
  }
  r.Line(L, T2, R, T2, 1.5f, kInk);
  r.Line(L, B2, R, B2, 1.5f, kInk);
  text.Draw(r, "level", 15, (L + R) / 2, B2 + 34, kInk, 0.5f);
  // Saving alone decides the result; captions left out for want of a font do not make the chart
  // fail.
  return r.SavePng(path, error);
}

}  // namespace app
