// Recorded runs: autoplay races recorded from a save of their own, idle income between them, replay to the
// same lines (result, place, frame counts, income, balance) in a fresh directory; the replay is driven by the recording, not by its autopilot;
// a bad recording is refused with one line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/app/RunVelmora.h"
#include "tests/support/TestWorld.h"

using testing_support::TempDir;
using testing_support::Velmora;

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Spit(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

}  // namespace

TEST(Replay, ARecordedAutoplayRaceReplaysToTheSameLine) {
  TempDir dir, files;
  ASSERT_EQ(Velmora({"prefs", "set", "Level=4", "MoneyNum=1234", "--data-dir", dir.Path()}).rc, 0);
  const std::string rec = files.File("race.rec");
  auto recorded = Velmora(
      {"autoplay", "--races", "2", "--seed", "5", "--idle-minutes", "30", "--data-dir", dir.Path(), "--record", rec});
  ASSERT_EQ(recorded.rc, 0) << recorded.err;
  ASSERT_EQ(std::count(recorded.out.begin(), recorded.out.end(), '\n'), 2) << recorded.out;
  EXPECT_NE(recorded.out.find("\"level\": 4"), std::string::npos) << "the race ran from the prepared save";
  const std::string second = recorded.out.substr(recorded.out.find('\n') + 1);
  EXPECT_EQ(second.find("\"idle_paid\": 0,"), std::string::npos)
      << "idle income came before the second race: the clock is part of the recording\n" << second;

  // The replay starts from the save as it was, not as the recorded run left it.
  auto replayed = Velmora({"replay", rec});
  ASSERT_EQ(replayed.rc, 0) << replayed.err;
  EXPECT_EQ(replayed.out, recorded.out);
  EXPECT_EQ(Velmora({"replay", rec}).out, recorded.out) << "and again";

  // Without its drags the same recording no longer wins the same way: the recording steers, not the watcher.
  std::istringstream in(Slurp(rec));
  std::string line, kept;
  while (std::getline(in, line)) {
    const bool drag = line.rfind("event ", 0) == 0 && line.find(" 0 ", 6) == line.find(' ', 6);  // PointerMove
    if (!drag) kept += line + "\n";
  }
  const std::string blind = files.File("blind.rec");
  Spit(blind, kept);
  auto steered = Velmora({"replay", blind, "--frames", "2500"});
  EXPECT_NE(steered.out.substr(0, steered.out.find('\n')), recorded.out.substr(0, recorded.out.find('\n')))
      << steered.err;
}

TEST(Replay, ABadRecordingOrUsageIsOneLine) {
  TempDir files;
  Spit(files.File("not.rec"), "hello\n");
  Spit(files.File("cut.rec"), "velmora-recording 1\noption races x\n");
  Spit(files.File("event.rec"), "velmora-recording 1\nevent 3 99 0 0 0 0 0 0 0 0 0 0 0 -\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"replay", files.File("missing.rec")}, {"replay", files.File("not.rec")},
        {"replay", files.File("cut.rec")}, {"replay", files.File("event.rec")}}) {
    auto r = Velmora(args);
    EXPECT_EQ(r.rc, 1) << args.back();
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, "");
  }
  for (const std::vector<std::string>& args : {std::vector<std::string>{"replay"}, {"replay", "--headless"},
                                               {"prefs", "--record", "x.rec"}, {"--record", ""}}) {
    auto r = Velmora(args);
    EXPECT_EQ(r.rc, 2) << args.back();
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}
