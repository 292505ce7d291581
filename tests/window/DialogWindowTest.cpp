// Dialogs in the window: drawn over everything, answered by a click on a button or by the keyboard, and the
// game underneath gets no pointer press while one is open.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>

#include "engine/Engine.h"
#include "engine/image/Png.h"
#include "engine/platform/Backend.h"
#include "engine/platform/sdl/TtfRasterizer.h"
#include "engine/render/gl/DialogView.h"
#include "engine/render/gl/TextCache.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
void PushKey(SDL_Keycode k) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = k;
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  SDL_PushEvent(&e);
}
void PushClick(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&e);
}
}  // namespace

TEST(WindowDialog, AnsweredByKeyboardAndByPointerAndDrawnOnTop) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run (make test does)";
  testing_support::TempDir dir;
  EngineConfig cfg;
  cfg.dataDir = dir.Path();
  Engine e(cfg, MakeWindowBackend({}));
  std::string err;
  ASSERT_TRUE(e.Start(err)) << err;
  e.Scenes().Register("empty", [](Scene&) {});
  e.Scenes().Load("empty");

  std::vector<int> answers;
  e.Dialog().Show({"Quit", "Leave the race?", {"Yes", "No"}}, [&](int b) { answers.push_back(b); });
  e.Run(2);
  ASSERT_TRUE(e.GetBackend().Capture(dir.File("d.png"), err)) << err;
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  ASSERT_TRUE(ReadPng(dir.File("d.png"), w, h, px, err));
  // The panel is near-white in the middle of the screen, on a dimmed background.
  const std::uint8_t* mid = &px[(static_cast<size_t>(h / 2) * static_cast<size_t>(w) + static_cast<size_t>(w / 2)) * 4];
  EXPECT_GT(mid[0], 230);
  EXPECT_GT(mid[2], 230);

  PushKey(SDLK_ESCAPE);  // the last button of a two-button dialog
  e.Run(1);
  EXPECT_EQ(answers, std::vector<int>{1});
  EXPECT_TRUE(e.Dialog().OpenDialogs().empty());

  e.Dialog().Show({"INFO", "Saved.", {"OK"}}, [&](int b) { answers.push_back(10 + b); });
  e.Run(1);
  sdl::TtfRasterizer raster;
  ASSERT_TRUE(raster.Open(sdl::DefaultFontPath(), sdl::DefaultLatinFontPath(), err)) << err;
  gl::TextCache tc(raster);
  gl::DialogLayout L = gl::LayoutDialog(e.Dialog().OpenDialogs().back().content, w, h, tc);
  ASSERT_EQ(L.buttons.size(), 1u);
  // Window coordinates have their origin at the top left.
  int bx = static_cast<int>(L.buttons[0].x + L.buttons[0].w / 2);
  int by = h - static_cast<int>(L.buttons[0].y + L.buttons[0].h / 2);
  PushClick(5, 5);  // outside the buttons: nothing, and the game does not see the press
  e.Run(1);
  EXPECT_EQ(answers.size(), 1u);
  EXPECT_FALSE(e.InputData().PointerHeld());
  PushClick(bx, by);
  e.Run(1);
  EXPECT_EQ(answers, (std::vector<int>{1, 10}));
}
