// The autopilot through the command line, in-process: whole races at level 1 with their countdown, and a
// longer run whose every payout is the place reward of its level and place, whose balance grows by exactly
// what each line says was paid, and whose saved state afterwards holds that balance, the level reached, the
// obstacle unlocks and the tunnel scenery.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "game/race/Settle.h"
#include "scenes/Art/Art.h"
#include "tests/app/RunVelmora.h"
#include "tests/support/TestWorld.h"

using testing_support::TempDir;
using testing_support::Velmora;

namespace {


std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> v;
  std::istringstream in(s);
  for (std::string l; std::getline(in, l);)
    if (!l.empty()) v.push_back(l);
  return v;
}

// The raw value of a field of a flat JSON object: a number, true/false, or a string with its quotes.
std::string Field(const std::string& obj, const std::string& key) {
  std::string k = "\"" + key + "\": ";
  size_t at = obj.find(k);
  if (at == std::string::npos) return "<missing " + key + ">";
  at += k.size();
  size_t end = obj[at] == '"' ? obj.find('"', at + 1) + 1 : obj.find_first_of(",}", at);
  return obj.substr(at, end - at);
}
long long Num(const std::string& obj, const std::string& key) { return std::stoll(Field(obj, key)); }
std::string Unquote(const std::string& s) { return s.size() >= 2 ? s.substr(1, s.size() - 2) : s; }

// The "value" of one key in the prefs output.
std::string PrefValue(const std::string& prefs, const std::string& key) {
  size_t at = prefs.find("\"" + key + "\": {");
  if (at == std::string::npos) return "<missing " + key + ">";
  size_t close = prefs.find('}', at);
  return Field(prefs.substr(at, close - at + 1), "value");
}

}  // namespace

TEST(Autoplay, ThreeRacesAtLevelOne) {
  TempDir dir;
  auto r = Velmora({"autoplay", "--races", "3", "--seed", "7", "--data-dir", dir.Path()});
  ASSERT_EQ(r.rc, 0) << r.err;
  auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 3u) << r.out;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    SCOPED_TRACE(l);
    EXPECT_EQ(Num(l, "race"), static_cast<long long>(i + 1));
    EXPECT_EQ(Num(l, "level"), 1);
    EXPECT_EQ(Num(l, "ai_racers"), 4);
    EXPECT_EQ(Num(l, "countdown_steps"), 151);
    std::string result = Field(l, "result");
    EXPECT_TRUE(result == "\"GameWin\"" || result == "\"GameOver\"");
  }
}

TEST(Autoplay, ALevelStoredThroughPrefsIsTheLevelRaced) {
  TempDir dir;
  ASSERT_EQ(Velmora({"prefs", "set", "Level=25", "--data-dir", dir.Path()}).rc, 0);
  auto r = Velmora({"autoplay", "--seed", "5", "--data-dir", dir.Path()});
  ASSERT_EQ(r.rc, 0) << r.err;
  auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 1u) << r.out;
  const std::string& l = lines[0];
  EXPECT_EQ(Num(l, "level"), 25) << l;
  EXPECT_GE(Num(l, "ai_racers"), 4) << l;
  EXPECT_LE(Num(l, "ai_racers"), 15) << l;
  EXPECT_EQ(Num(l, "countdown_steps"), 151) << l;
  // A finished level-25 course (140 obstacle counts) takes well over a minute of racing.
  if (Field(l, "result") == "\"GameWin\"") {
    EXPECT_GT(Num(l, "race_frames"), 60 * 60) << l;
  }
}

TEST(Autoplay, TwentyRacesPayTheirPlacesAndTheBalanceAddsUp) {
  TempDir dir;
  auto r = Velmora({"autoplay", "--races", "20", "--seed", "3", "--data-dir", dir.Path()});
  ASSERT_EQ(r.rc, 0) << r.err;
  auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 20u) << r.out;
  // The saved progress and scenery are replayed from the lines: a finish adds its place's progress, each
  // level-up taken in the menu spends 5, and a payout made with 5 or more waiting moves to the next scenery.
  const int sceneries = static_cast<int>(scenes::art::Get().sceneries.size());
  float progress = 0;
  int tunnel = 0;
  long long balance = 0, levelUps = 0, wins = 0, triples = 0, prevLevel = 1;
  for (const std::string& l : lines) {
    SCOPED_TRACE(l);
    const long long level = Num(l, "level"), place = Num(l, "place"), paid = Num(l, "coins_paid");
    const bool triple = Field(l, "triple") == "true";
    const bool win = Field(l, "result") == "\"GameWin\"";
    // A race ends on the results screen (a crash is settled in last place) and pays its place, unless the
    // revive was declined, which goes back to the menu and pays nothing.
    const bool declined = Field(l, "declined") == "true";
    if (declined) {
      EXPECT_FALSE(win);
      EXPECT_EQ(paid, 0);
      EXPECT_FALSE(triple);
    } else {
      EXPECT_EQ(paid, settle::PlaceReward(static_cast<int>(place - 1), static_cast<int>(level)) * (triple ? 3 : 1));
    }
    if (!win) {
      EXPECT_EQ(place, Num(l, "ai_racers") + 1);
    }
    // The level-ups taken before this race: each pays 200 or 600 and raises the level by one.
    ASSERT_LT(level, 25) << "the replay below assumes the level never reached its cap";
    const long long taken = level - prevLevel, levelUpPaid = Num(l, "levelup_paid");
    EXPECT_EQ(levelUpPaid % 200, 0);
    EXPECT_GE(levelUpPaid, 200 * taken);
    EXPECT_LE(levelUpPaid, 600 * taken);
    for (long long i = 0; i < taken; ++i) progress -= 5.0f;
    levelUps += taken;
    prevLevel = level;
    if (win) progress += settle::ProgressAward(static_cast<int>(place - 1));
    if (!declined && progress >= 5.0f && ++tunnel > sceneries - 1) tunnel = 0;
    balance += levelUpPaid + paid + Num(l, "idle_paid") - Num(l, "spent");
    EXPECT_EQ(std::stoll(Unquote(Field(l, "balance"))), balance);
    wins += win;
    triples += triple;
  }
  EXPECT_GE(levelUps, 1) << "twenty races earn at least one level-up";
  EXPECT_GE(triples, 1) << "the rewarded ad is taken now and then";
  EXPECT_LT(triples, 20);

  auto prefs = Velmora({"prefs", "--data-dir", dir.Path()});
  ASSERT_EQ(prefs.rc, 0) << prefs.err;
  EXPECT_EQ(PrefValue(prefs.out, "MoneyNum"), "\"" + std::to_string(balance) + "\"");
  EXPECT_EQ(PrefValue(prefs.out, "Level"), std::to_string(Num(lines.back(), "level")));
  EXPECT_NEAR(std::stod(PrefValue(prefs.out, "LevelUpNum")), progress, 1e-4);
  EXPECT_EQ(PrefValue(prefs.out, "TunnleNum"), std::to_string(tunnel));
  // The track number starts at 1 and each finish raises it by one.
  EXPECT_EQ(PrefValue(prefs.out, "TRACK"), std::to_string(1 + wins));
  // Each finish unlocks the next obstacle kind of the fixed order (then random kinds once it is done),
  // beside the kind every save starts with.
  const long long ordered = std::min<long long>(wins, 9);
  EXPECT_EQ(PrefValue(prefs.out, "Count障碍解锁顺序"), std::to_string(ordered));
  const int order[] = {7, 3, 11, 13, 6, 17, 15, 20, 21};
  EXPECT_EQ(PrefValue(prefs.out, "ZAnum9"), "1");
  for (long long i = 0; i < ordered; ++i) EXPECT_EQ(PrefValue(prefs.out, "ZAnum" + std::to_string(order[i])), "1") << i;
  if (ordered < 9) {
    const std::string next = "ZAnum" + std::to_string(order[ordered]);
    EXPECT_EQ(PrefValue(prefs.out, next), "<missing " + next + ">");
  }
}

// The ledger, line by line: every coin that reaches or leaves the balance is on a line, and the save agrees.
// Idle minutes before each race make the income pay (through the choice panel, now and then tripled), and
// what it pays buys income upgrades and skins; a skin bought is the skin of the next race.
TEST(Autoplay, TheLedgerOfRacesIncomeUpgradesAndSkinsAddsUp) {
  TempDir dir;
  auto r = Velmora({"autoplay", "--races", "8", "--idle-minutes", "120", "--seed", "3", "--data-dir", dir.Path()});
  ASSERT_EQ(r.rc, 0) << r.err;
  auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 8u) << r.out;
  long long balance = 0, idle = 0, spent = 0, prevSkin = 0;
  bool skinChanged = false;
  for (const std::string& l : lines) {
    SCOPED_TRACE(l);
    const long long paidIdle = Num(l, "idle_paid"), paidOut = Num(l, "spent");
    EXPECT_GE(paidIdle, 0);
    EXPECT_GE(paidOut, 0);
    balance += Num(l, "levelup_paid") + Num(l, "coins_paid") + paidIdle - paidOut;
    EXPECT_EQ(std::stoll(Unquote(Field(l, "balance"))), balance);
    EXPECT_GE(balance, 0);
    idle += paidIdle;
    spent += paidOut;
    const long long skin = Num(l, "skin");
    EXPECT_GE(skin, 0);
    EXPECT_LT(skin, 24);
    skinChanged = skinChanged || skin != prevSkin;
    prevSkin = skin;
  }
  EXPECT_GE(idle, 8 * 144) << "two hours at income level 1 or more before every race";
  EXPECT_GT(spent, 0);
  EXPECT_TRUE(skinChanged) << "the income buys a skin, and the next race rides it";
  auto prefs = Velmora({"prefs", "--data-dir", dir.Path()});
  ASSERT_EQ(prefs.rc, 0) << prefs.err;
  EXPECT_EQ(PrefValue(prefs.out, "MoneyNum"), "\"" + std::to_string(balance) + "\"");
  EXPECT_EQ(PrefValue(prefs.out, "SphereNum"), std::to_string(prevSkin));
  EXPECT_EQ(PrefValue(prefs.out, "Player" + std::to_string(prevSkin)), prevSkin == 0 ? "1" : "1");
  EXPECT_NE(PrefValue(prefs.out, "DayMoneyLevel"), "<missing DayMoneyLevel>") << "the income was upgraded";
}

TEST(Autoplay, ACrashIsCollectedInLastPlace) {
  // In the documentation's picture mode, with the win already pictured, the racer is left to crash.
  TempDir dir, shots;
  for (const char* n : {"results-win", "levelup", "rewarded-ad"}) std::fclose(std::fopen(shots.File(std::string(n) + ".png").c_str(), "w"));
  ASSERT_EQ(Velmora({"prefs", "set", "Level=25", "--data-dir", dir.Path()}).rc, 0);
  setenv("VELMORA_AUTOPLAY_SHOTS", shots.Path().c_str(), 1);
  auto r = Velmora({"autoplay", "--races", "2", "--seed", "11", "--data-dir", dir.Path()});
  unsetenv("VELMORA_AUTOPLAY_SHOTS");
  ASSERT_EQ(r.rc, 0) << r.err;
  auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 2u) << r.out;
  long long balance = 0;
  for (const std::string& l : lines) {
    SCOPED_TRACE(l);
    EXPECT_EQ(Field(l, "result"), "\"GameOver\"");
    EXPECT_EQ(Field(l, "revived"), "true");
    const long long place = Num(l, "place");
    EXPECT_EQ(place, Num(l, "ai_racers") + 1);
    EXPECT_EQ(Num(l, "coins_paid"), settle::PlaceReward(static_cast<int>(place - 1), 25));
    balance += Num(l, "coins_paid") + Num(l, "idle_paid") + Num(l, "levelup_paid") - Num(l, "spent");
    EXPECT_EQ(Unquote(Field(l, "balance")), std::to_string(balance));
  }
}
