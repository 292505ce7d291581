// The autoplay lines of two 20-race runs against the copies committed beside this file. A change that only
// makes the game faster must leave every line as it was; a change to a rule regenerates the copies in the
// same commit (`velmora autoplay --races 20 --seed N` with a fresh data directory) and says why.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/RunVelmora.h"
#include "tests/support/TestWorld.h"

using testing_support::TempDir;
using testing_support::Velmora;

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The first line where the two texts part, numbered from 1, with both versions of it.
std::string FirstDifference(const std::string& want, const std::string& got) {
  std::istringstream a(want), b(got);
  std::string la, lb;
  for (int n = 1;; ++n) {
    const bool ha = static_cast<bool>(std::getline(a, la)), hb = static_cast<bool>(std::getline(b, lb));
    if (!ha && !hb) return "none";
    if (!ha || !hb || la != lb)
      return "line " + std::to_string(n) + "\n  committed: " + (ha ? la : "<end>") + "\n  now:       " + (hb ? lb : "<end>");
  }
}

}  // namespace

TEST(RaceLines, TwentyRacesAtSeedsThreeAndSevenMatchTheCommittedCopies) {
  for (const char* seed : {"3", "7"}) {
    SCOPED_TRACE(std::string("seed ") + seed);
    const std::string want = ReadFile(std::string(VELMORA_SOURCE_DIR) + "/tests/app/race-lines/seed" + seed + ".jsonl");
    ASSERT_FALSE(want.empty()) << "the committed copy is missing";
    TempDir dir;
    auto r = Velmora({"autoplay", "--races", "20", "--seed", seed, "--data-dir", dir.Path()});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_TRUE(r.out == want) << "first difference: " << FirstDifference(want, r.out);
  }
}

// A seeded run's wall clock moves with its frames: two races take seconds here but about a minute of game
// time, so the second line collects idle income however fast or slow the machine is.
TEST(RaceLines, ASeededRunsIdleIncomeFollowsItsFramesNotTheMachine) {
  TempDir dir;
  auto r = Velmora({"autoplay", "--races", "2", "--seed", "3", "--data-dir", dir.Path()});
  ASSERT_EQ(r.rc, 0) << r.err;
  const auto second = r.out.find("\"race\": 2,");
  ASSERT_NE(second, std::string::npos) << r.out;
  const auto idle = r.out.find("\"idle_paid\": ", second);
  ASSERT_NE(idle, std::string::npos) << r.out;
  EXPECT_GT(std::stoi(r.out.substr(idle + 13)), 0) << r.out;
}
