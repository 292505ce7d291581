// A notice in the window: a dark red strip across the top with its text, over the scene, gone once cleared.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "engine/Engine.h"
#include "engine/image/Png.h"
#include "engine/platform/Backend.h"
#include "tests/support/TestWorld.h"

using namespace engine;

TEST(WindowNotice, AStripAcrossTheTopUntilItIsCleared) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run (make test does)";
  testing_support::TempDir dir;
  EngineConfig cfg;
  cfg.dataDir = dir.Path();
  Engine e(cfg, MakeWindowBackend({}));
  std::string err;
  ASSERT_TRUE(e.Start(err)) << err;
  e.Scenes().Register("empty", [](Scene&) {});
  e.Scenes().Load("empty");
  auto pixel = [&](const char* file, int x, int y) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    EXPECT_TRUE(e.GetBackend().Capture(dir.File(file), err)) << err;
    EXPECT_TRUE(ReadPng(dir.File(file), w, h, px, err)) << err;
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    return std::array<int, 3>{px[at], px[at + 1], px[at + 2]};
  };
  e.ShowNotice("save", "Progress is not being saved right now (see the log). The game keeps trying.");
  e.Run(2);
  const auto top = pixel("on.png", 3, 3);
  EXPECT_GT(top[0], 100);  // dark red
  EXPECT_LT(top[1], 60);
  EXPECT_LT(top[2], 60);
  const auto below = pixel("on.png", 3, 300);
  EXPECT_LT(below[0], 60);  // the scene (black here) below the strip
  e.ClearNotice("save");
  e.Run(2);
  EXPECT_LT(pixel("off.png", 3, 3)[0], 60);
}
