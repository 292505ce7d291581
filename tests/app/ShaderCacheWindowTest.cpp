// The window keeps its shader programs in the cache directory: the first start writes them, the next loads
// every one (no file is written again) and draws the same menu. Needs a display (make test runs under
// xvfb-run); skips without one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/image/Png.h"
#include "engine/platform/Backend.h"
#include "tests/app/MenuWindow.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

class ShaderCacheWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run (make test does)";
    if (const char* old = std::getenv("XDG_CACHE_HOME")) saved_ = old;
    setenv("XDG_CACHE_HOME", cache_.Path().c_str(), 1);
  }
  void TearDown() override {
    if (saved_)
      setenv("XDG_CACHE_HOME", saved_->c_str(), 1);
    else
      unsetenv("XDG_CACHE_HOME");
  }
  // The programs in the cache, each with the time it was last written.
  std::map<std::string, fs::file_time_type> Programs() const {
    std::map<std::string, fs::file_time_type> out;
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(cache_.Path() + "/velmora", ec))
      if (f.path().extension() == ".program") out[f.path().filename().string()] = f.last_write_time();
    return out;
  }
  // The main menu in a 450 x 800 window over a fresh save, as a picture.
  std::vector<std::uint8_t> Menu() {
    testing_support::TempDir data;
    std::unique_ptr<engine::Engine> e;
    std::string err;
    EXPECT_TRUE(testing_support::OpenMenuWindow(e, data.Path(), 450, 800, err)) << err;
    if (!e) return {};
    const std::string path = data.File("menu.png");
    EXPECT_TRUE(e->GetBackend().Capture(path, err)) << err;
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    EXPECT_TRUE(engine::ReadPng(path, w, h, px, err)) << err;
    return px;
  }
  testing_support::TempDir cache_;
  std::optional<std::string> saved_;
};

}  // namespace

TEST_F(ShaderCacheWindow, TheFirstStartKeepsItsProgramsAndTheNextLoadsThemAll) {
  testing_support::LogCapture log;
  const std::vector<std::uint8_t> first = Menu();
  const auto written = Programs();
  if (written.empty() && log.Contains("the driver keeps no program binaries")) GTEST_SKIP() << "no binaries here";
  EXPECT_GE(written.size(), 3u) << "the interface's and both mesh programs";
  const std::vector<std::uint8_t> second = Menu();
  EXPECT_EQ(Programs(), written) << "a program was compiled and written again";
  ASSERT_FALSE(first.empty());
  ASSERT_EQ(first.size(), second.size());
  // The idle income's bar moves with the clock (the first start, compiling, takes longer): a few dozen
  // pixels. A program that draws differently changes whole surfaces.
  int differ = 0;
  for (size_t i = 0; i < first.size(); i += 4)
    for (size_t c = 0; c < 3; ++c)
      if (std::abs(first[i + c] - second[i + c]) > 2) {
        ++differ;
        break;
      }
  EXPECT_LT(differ, 200) << "pixels of the menu drawn with loaded programs differ";
}
