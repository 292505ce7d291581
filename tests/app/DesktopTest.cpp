// The desktop side of the executable: the version, --mute, the install tree that `cmake --install` lays out,
// and the window module the game opens only for a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/image/Png.h"
#include "tests/app/RunVelmora.h"
#include "tests/support/TestWorld.h"

using testing_support::TempDir;
using testing_support::Velmora;

namespace {

// A file that cannot be opened gives an empty string, which the caller has to check for.
std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a shell command and returns its output and error text together. When the pipe cannot be
// opened rc is left untouched, which is why the tests start it at -1.
std::string Capture(const std::string& cmd, int& rc) {
  std::string out;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return out;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // This is the raw wait status and not the exit code: an exit with 2 arrives as 512 on Linux.
  // Callers therefore only compare it with 0.
  rc = pclose(p);
  return out;
}

}  // namespace

TEST(Desktop, VersionIsOneLineAndWinsOverTheOtherOptions) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--version"}, {"autoplay", "--races", "3", "--version"}, {"--mute", "--version"}}) {
    // With autoplay and three races also asked for, a single line of output means that no race was
    // run.
    auto r = Velmora(args);
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out.rfind("velmora ", 0), 0u) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    EXPECT_NE(r.out.find_first_of("0123456789"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
  }
}

TEST(Desktop, MuteIsAcceptedAndTheHelpNamesTheKeys) {
  TempDir dir;
  auto r = Velmora({"--headless", "--mute", "--frames", "30", "--data-dir", dir.Path()});
  EXPECT_EQ(r.rc, 0) << r.err;
  auto help = Velmora({"--help"});
  for (const char* word : {"--mute", "--version", "Escape", "P pauses", "gamepad"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
}

TEST(Desktop, TheInstallTreeHoldsTheGameItsDesktopEntryAndItsIcon) {
  TempDir prefix;
  int rc = -1;
  // Installs from the build folder into a temporary prefix, so the system's own folders stay
  // untouched and the tree goes away with the test.
  std::string log = Capture("cmake --install " + std::string(VELMORA_BUILD_DIR) + " --prefix " + prefix.Path(), rc);
  ASSERT_EQ(rc, 0) << log;

  const std::string exe = prefix.File("bin/velmora");
  std::string version = Capture(exe + " --version", rc);
  EXPECT_EQ(rc, 0) << version;
  // The installed program, run as its own process, must print exactly what the code linked into
  // this test prints.
  EXPECT_EQ(version, Velmora({"--version"}).out);

  const std::string entry = Slurp(prefix.File("share/applications/velmora.desktop"));
  ASSERT_FALSE(entry.empty());
  EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
  // The newlines on both sides make each match a whole line, so "Name=" is not found inside a key
  // such as "GenericName=".
  for (const char* line : {"\nType=Application\n", "\nExec=velmora play\n", "\nIcon=velmora\n", "\nName=Velmora Racer\n"})
    EXPECT_NE(entry.find(line), std::string::npos) << line;

  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  std::string err;
  ASSERT_TRUE(engine::ReadPng(prefix.File("share/icons/hicolor/256x256/apps/velmora.png"), w, h, px, err)) << err;
  EXPECT_EQ(w, 256);
  EXPECT_EQ(h, 256);
  // Transparent corners around an opaque, drawn middle.
  EXPECT_EQ(px[3], 0);
  // Four bytes a pixel with alpha last: row 128, column 128 starts at byte 131584, and its alpha
  // lies 3 further on.
  const size_t mid = (128 * 256 + 128) * 4;
  EXPECT_EQ(px[mid + 3], 255);

  // The installed game runs from its tree, the fonts found on the system; its window comes from the module
  // in the tree's library folder.
  TempDir data;
  std::string run = Capture(exe + " --headless --frames 60 --data-dir " + data.Path(), rc);
  EXPECT_EQ(rc, 0) << run;
  // Looked for directly, because without a display the windowed run below is skipped and nothing
  // else here would notice that the module is absent.
  std::ifstream module(prefix.File("lib/velmora/libvelmora-window.so"));
  EXPECT_TRUE(module.good()) << "the window module is installed";
  if (std::getenv("DISPLAY")) {
    run = Capture(exe + " --frames 2 --mute --data-dir " + data.Path(), rc);
    EXPECT_EQ(rc, 0) << run;
  }
}

TEST(Desktop, AGameWithoutItsWindowModuleSaysSoAndStillRunsHeadless) {
  // The game alone, neither next to its module nor in an install tree.
  TempDir dir;
  int rc = -1;
  const std::string exe = dir.File("velmora");
  // Only the executable is copied, into an otherwise empty folder, so a search beside it or in an
  // install tree around it finds no module.
  Capture("cp " + std::string(VELMORA_EXE) + " " + exe, rc);
  ASSERT_EQ(rc, 0);
  std::string run = Capture(exe + " --frames 2 --data-dir " + dir.File("data"), rc);
  EXPECT_NE(rc, 0);
  EXPECT_NE(run.find("the window module libvelmora-window.so is missing"), std::string::npos) << run;
  EXPECT_NE(run.find("--headless"), std::string::npos) << run;
  // The whole message is one line, which names the missing module and points to --headless as the
  // way to run without it.
  EXPECT_EQ(std::count(run.begin(), run.end(), '\n'), 1) << run;
  // The same lone copy has to succeed here, which shows that a headless run does not need the
  // module.
  run = Capture(exe + " --headless --frames 2 --data-dir " + dir.File("data"), rc);
  EXPECT_EQ(rc, 0) << run;
}
