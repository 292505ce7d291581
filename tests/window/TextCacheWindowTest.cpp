// The renderer's text images under a real window's GL context: a label growing towards the camera draws a
// new size every step, and the sizes it left behind are given back once they outgrow the budget, while the
// lines drawn every frame keep their images.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/Engine.h"
#include "engine/platform/Backend.h"
#include "engine/platform/sdl/TtfRasterizer.h"
#include "engine/render/gl/TextCache.h"
#include "tests/support/WindowTest.h"

using namespace engine;

namespace {

class TextCacheWindow : public testing_support::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();  // the window's GL context is current from here on
    if (IsSkipped() || HasFatalFailure()) return;
    std::string err;
    ASSERT_TRUE(raster_.Open(sdl::DefaultFontPath(), sdl::DefaultLatinFontPath(), err)) << err;
  }
  sdl::TtfRasterizer raster_;
};

TEST_F(TextCacheWindow, AGrowingLabelGivesBackItsOldSizesAndTheLinesOfEveryFrameStay) {
  gl::TextCache tc(raster_);
  const gl::TextImage* hud = tc.Get("LAP 2/3", 20);
  ASSERT_NE(hud, nullptr);
  const GLuint hudTexture = hud->texture;
  std::int64_t largest = 0;
  for (int px = 40; px <= 256; px += 4) {
    const gl::TextImage* label = tc.Get("Edith 15th", px);
    ASSERT_NE(label, nullptr);
    largest = std::max(largest, gl::TextCache::ImageBytes(label->width, label->height));
    const gl::TextImage* again = tc.Get("LAP 2/3", 20);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->texture, hudTexture) << "the line drawn every frame was drawn again at " << px;
    tc.EndFrame();
    // Only what this frame drew may stand over the budget.
    EXPECT_LE(tc.Bytes(), gl::TextCache::kBudgetBytes + largest + gl::TextCache::ImageBytes(hud->width, hud->height))
        << "at " << px;
  }
  // Well past the budget in all: every size from 40 to 256 pixels kept would take several times it.
  EXPECT_GT(largest * 10, gl::TextCache::kBudgetBytes);
}

TEST_F(TextCacheWindow, UnderTheBudgetLinesStayUntilUnusedForFiveSeconds) {
  gl::TextCache tc(raster_);
  for (int i = 0; i < 8; ++i) ASSERT_NE(tc.Get("Score " + std::to_string(i), 24), nullptr);
  const std::int64_t bytes = tc.Bytes();
  ASSERT_LT(bytes, gl::TextCache::kBudgetBytes);
  for (int f = 0; f < 299; ++f) tc.EndFrame();
  EXPECT_EQ(tc.Images(), 8u);
  EXPECT_EQ(tc.Bytes(), bytes);
  tc.Get("Score 0", 24);
  tc.EndFrame();
  tc.EndFrame();
  EXPECT_EQ(tc.Images(), 1u);  // the rest went unused for 301 frames
  EXPECT_EQ(tc.Bytes(), gl::TextCache::ImageBytes(tc.Get("Score 0", 24)->width, tc.Get("Score 0", 24)->height));
}

}  // namespace
