// The command line: headless runs, the save tools and their JSON, and bad usage.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine/image/Png.h"

#include "app/App.h"
#include "framework/config/KXLang.h"
#include "tests/app/RunVelmora.h"
#include "tests/support/TestWorld.h"

using testing_support::TempDir;
using testing_support::Velmora;

TEST(CommandLine, HeadlessRunExitsCleanlyAndDumpsTheScene) {
  TempDir dir;
  // The splash holds the menu back for three seconds (180 frames).
  auto r = Velmora({"--headless", "--frames", "200", "--seed", "7", "--data-dir", dir.Path(), "--dump-scene"});
  EXPECT_EQ(r.rc, 0) << r.err;
  // The run goes 20 frames past the 180 of the splash, so the scene dumped to standard output is
  // the menu's.
  EXPECT_NE(r.out.find("scene main"), std::string::npos);
}

TEST(CommandLine, PrefsSetThenPrintShowsOnlyTheWrittenKeysWithTheirTypes) {
  TempDir dir;
  // A new data folder prints an empty object, so whatever the later print shows was put there by
  // the set command.
  EXPECT_EQ(Velmora({"prefs", "--data-dir", dir.Path()}).out, "{}\n");
  // The type stored follows the key and not the look of the value: MoneyNum=123 becomes text
  // although it is all digits, while ZAnum4=1 becomes an int.
  auto set = Velmora({"prefs", "set", "MoneyNum=123", "Level=3", "IsMusic=false", "ZAnum4=1", "ZAdis=450.5",
                      "Note=hello \"world\"", "--data-dir", dir.Path()});
  ASSERT_EQ(set.rc, 0) << set.err;
  auto r = Velmora({"prefs", "--data-dir", dir.Path()});
  EXPECT_EQ(r.rc, 0);
  // The keys come out sorted, not in the order they were given. The false given for IsMusic is
  // stored as the int -1, and the quotes inside Note are escaped so that the output stays valid
  // JSON.
  EXPECT_EQ(r.out,
            "{\"IsMusic\": {\"type\": \"int\", \"value\": -1}, \"Level\": {\"type\": \"int\", \"value\": 3}, "
            "\"MoneyNum\": {\"type\": \"text\", \"value\": \"123\"}, \"Note\": {\"type\": \"text\", \"value\": "
            "\"hello \\\"world\\\"\"}, \"ZAdis\": {\"type\": \"float\", \"value\": 450.5}, "
            "\"ZAnum4\": {\"type\": \"int\", \"value\": 1}}\n");
}

TEST(CommandLine, ABadValueWritesNothing) {
  TempDir dir;
  // The first entry pairs a good assignment with a bad one, and the good one must not be written
  // either. The others are words where numbers belong, a number too large for 64 bits, a fraction
  // for an int key, and values just outside a range: Level 0 and 26, SphereNum -1 and 24.
  const std::vector<std::vector<std::string>> bad = {
      {"Level=3", "MoneyNum=12x"}, {"Level=three"}, {"IsMusic=maybe"}, {"DayNeedMoney=99999999999999999999"},
      {"ZAnum2=1.5"},              {"ZAdis=fast"},  {"Level=0"}, {"Level=26"}, {"SphereNum=24"}, {"SphereNum=-1"},
      {"MoneyNum=-5"},
  };
  for (const auto& assignments : bad) {
    std::vector<std::string> args = {"prefs", "set"};
    args.insert(args.end(), assignments.begin(), assignments.end());
    args.insert(args.end(), {"--data-dir", dir.Path()});
    auto r = Velmora(args);
    EXPECT_EQ(r.rc, 2) << assignments.back();
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // Every attempt above used this one folder, so a single print at the end shows whether any of
  // them left something behind.
  EXPECT_EQ(Velmora({"prefs", "--data-dir", dir.Path()}).out, "{}\n");
}

TEST(CommandLine, BadUsageExitsTwoWithOneLine) {
  // Some entries are wrong in a single word or value, others only in their combination: a
  // screenshot of a headless run, a shot moment without a screenshot or without autoplay, or a
  // balance run that is also given a data folder.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"},           {"--frames", "-3"},   {"--frames", "12abc"}, {"--seed", "x"},
      {"--window", "450"},    {"--ads", "loud"},    {"--lang", "fr"},      {"--bogus"},
      {"fly"},                {"prefs", "set"},     {"prefs", "set", "=1"},
      {"--headless", "--screenshot", "a.png"},
      {"autoplay", "--window", "--shot-at", "surge+5"},
      {"autoplay", "--window", "--screenshot", "a.png", "--shot-at", "jump+5"},
      {"autoplay", "--window", "--screenshot", "a.png", "--shot-at", "finish+x"},
      {"--shot-at", "surge", "--screenshot", "a.png"},
      {"--shot-half"},
      {"balance"},            {"balance", "--races", "0", "--out", "d"},  {"--out", "d"},
      {"balance", "--out", "d", "--data-dir", "e"},  {"balance", "--out", "d", "--window"},
      {"fly\naway"},         {"prefs", "set", "Level=3\n4"},  // the message stays one line
  };
  for (const auto& args : bad) {
    auto r = Velmora(args);
    EXPECT_EQ(r.rc, 2) << args[0];
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(r.err.rfind("velmora: ", 0), 0u) << r.err;
  }
  auto help = Velmora({"--help"});
  EXPECT_EQ(help.rc, 0);
  EXPECT_NE(help.out.find("velmora prefs set KEY=VALUE"), std::string::npos);
}

TEST(CommandLine, TheExecutableRunsHeadless) {
  TempDir dir;
  std::string cmd = std::string(VELMORA_EXE) + " --headless --frames 120 --data-dir " + dir.Path() + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[256];
  // The output is read to its end and dropped. Closing the pipe while the game still writes could
  // end it with a signal, and the status below would then not be 0.
  while (fgets(buf, sizeof buf, p)) {
  }
  // pclose gives the wait status, which is 0 only for a normal exit with code 0.
  EXPECT_EQ(pclose(p), 0);
}

// Two steady window runs of the same seed draw the same frame; --shot-half stores it at half size.
TEST(CommandLine, ASteadyWindowRunReplaysTheSamePictureAtHalfSize) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run (make test does)";
  TempDir dir;
  std::vector<std::uint8_t> first;
  for (const char* name : {"a.png", "b.png"}) {
    // Each run gets its own save, so the second starts from the same empty progress as the first
    // and not from what the first one stored.
    std::string data = dir.File(std::string(name) + ".data");
    std::string cmd = std::string(VELMORA_EXE) + " autoplay --window --steady --seed 3 --frames 400 --shot-half" +
                      " --screenshot " + dir.File(name) + " --data-dir " + data + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    std::string err;
    ASSERT_TRUE(engine::ReadPng(dir.File(name), w, h, px, err)) << err;
    // Half of the default 450 x 800 window.
    EXPECT_EQ(w, 225);
    EXPECT_EQ(h, 400);
    if (first.empty())
      first = px;
    else
      EXPECT_TRUE(px == first) << "the second run drew another frame";
  }
}

TEST(CommandLine, LangOverridesTheLanguageStartUpSets) {
  TempDir dir;
  for (const auto& [arg, lang] : {std::pair{"cn", LangType::cn}, std::pair{"en", LangType::en}, std::pair{"tw", LangType::tw}}) {
    // The run happens inside this process, so the language it set can still be read after it
    // returns.
    auto r = Velmora({"--headless", "--frames", "3", "--lang", arg, "--data-dir", dir.Path()});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(KXLang::GetLangType(), lang) << arg;
  }
  // Without it, start-up's choice stands: English.
  ASSERT_EQ(Velmora({"--headless", "--frames", "3", "--data-dir", dir.Path()}).rc, 0);
  // The last run of the loop left tw behind, so finding en here shows that start-up sets the
  // language itself and does not keep the old one.
  EXPECT_EQ(KXLang::GetLangType(), LangType::en);
  // The language outlives the run, so it is put back for the tests that follow in this process.
  KXLang::Reset();
}
