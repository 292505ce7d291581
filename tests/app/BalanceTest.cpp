// `velmora balance`: a short run's report and chart, and the race lines it reads.
#include "app/Balance.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "engine/image/Png.h"
#include "tests/app/RunVelmora.h"

namespace {

using testing_support::Velmora;

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
int Count(const std::string& s, const std::string& what) {
  int n = 0;
  for (auto p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

TEST(Balance, AShortRunWritesAReportOfEachRaceAndAChartOfTheStatedSize) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  const auto dir = std::filesystem::temp_directory_path() / ("velmora-balance-test-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // Neither the folder nor its "out" subfolder exists at this point, so the command has to create
  // both before it can write there.
  auto r = Velmora({"balance", "--races", "3", "--idle-minutes", "20", "--out", (dir / "out").string()});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(Count(r.out, "\n"), 1) << r.out;  // one summary line; the races go to the report

  std::ifstream in(dir / "out" / "report.json");
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string json = ss.str();
  EXPECT_NE(json.find("\"idle_minutes\": 20"), std::string::npos) << json;
  EXPECT_EQ(Count(json, "{\"race\": "), 3) << json;
  EXPECT_NE(json.find("{\"race\": 3, "), std::string::npos);
  // A fresh save starts at level 1 with no coins, and nothing is collected or spent before the first race:
  // its balance is what it paid.
  const std::string first = json.substr(json.find("{\"race\": 1, "), json.find('}') - json.find("{\"race\": 1, "));
  // The comma after the value is part of the match, so level 10 or 12 does not pass for level 1.
  EXPECT_NE(first.find("\"level\": 1, "), std::string::npos) << first;
  EXPECT_EQ(first.find("\"place\": 0"), std::string::npos) << first;
  EXPECT_NE(first.find("\"idle_income\": 0, \"spent\": 0, "), std::string::npos) << first;
  // Reads a bare number after its key. The offset of 4 covers two quotes, the colon and the space,
  // so "coins_paid" (10 characters) skips 14, and stoll stops at the comma that follows. A missing
  // key gives -1, which fails the check that the coins paid are above zero.
  auto number = [&](const std::string& key) {
    const auto at = first.find("\"" + key + "\": ");
    return at == std::string::npos ? -1 : std::stoll(first.substr(at + key.size() + 4));
  };
  EXPECT_GT(number("coins_paid"), 0);
  EXPECT_EQ(number("balance"), number("coins_paid") + number("levelup_paid")) << first;
  // The idle minutes before the later races pay something.
  EXPECT_EQ(Count(json, "\"idle_income\": 0,"), 1) << json;
  EXPECT_NE(json.find("\"totals\": {\"races\": 3, "), std::string::npos);

  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  std::string err;
  ASSERT_TRUE(engine::ReadPng((dir / "out" / "chart.png").string(), w, h, px, err)) << err;
  EXPECT_EQ(w, app::kBalanceChartWidth);
  EXPECT_EQ(h, app::kBalanceChartHeight);
  // Reached only when no ASSERT above has failed; a failed one returns early and leaves the report
  // and chart on disk.
  std::filesystem::remove_all(dir);
}

TEST(Balance, RaceLinesParseOrAreRefused) {
  app::BalanceRace r;
  ASSERT_TRUE(app::ParseRaceLine(
      "{\"race\": 7, \"level\": 4, \"ai_racers\": 5, \"result\": \"GameWin\", \"place\": 2, \"coins_paid\": 300, "
      "\"levelup_paid\": 50, \"idle_paid\": 12, \"spent\": 200, \"balance\": \"1234\"}",
      r));
  EXPECT_EQ(r.race, 7);
  EXPECT_EQ(r.level, 4);
  EXPECT_EQ(r.place, 2);
  EXPECT_TRUE(r.win);
  EXPECT_EQ(r.coinsPaid, 300);
  EXPECT_EQ(r.levelUpPaid, 50);
  EXPECT_EQ(r.idlePaid, 12);
  EXPECT_EQ(r.spent, 200);
  // The balance is a quoted string on the race line, unlike the other amounts, and still has to
  // come back as a number.
  EXPECT_EQ(r.balance, 1234);
  // Refused are empty text, a log line, an object that ends before its place and payouts, and one
  // whose balance is a word.
  for (const char* bad : {"", "velmora: info: something", "{\"race\": 1, \"level\": 1}",
                          "{\"race\": 1, \"level\": 1, \"place\": 1, \"coins_paid\": 1, \"levelup_paid\": 0, "
                          "\"idle_paid\": 0, \"spent\": 0, \"balance\": \"lots\"}"})
    EXPECT_FALSE(app::ParseRaceLine(bad, r)) << bad;
}

}  // namespace
