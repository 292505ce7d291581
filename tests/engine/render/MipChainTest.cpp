// CPU mipmaps: even sizes average each 2 x 2 block, odd sizes blend at the smaller pixel's centre, thin
// textures halve along one axis only, and the chain runs down to one pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/MipChain.h"

using namespace engine;

namespace {
// A w x h texture whose every channel of pixel (x, y) is f(x, y).
std::vector<std::uint8_t> Grey(int w, int h, int (*f)(int, int)) {
  std::vector<std::uint8_t> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) px.push_back(static_cast<std::uint8_t>(f(x, y)));
  return px;
}
int At(const MipLevel& l, int x, int y, int c = 0) {
  return l.rgba[(static_cast<size_t>(y) * static_cast<size_t>(l.width) + static_cast<size_t>(x)) * 4 +
                static_cast<size_t>(c)];
}
}  // namespace

TEST(MipChain, HalvesBySampleAtEachSmallerPixelsCentre) {
  struct Case {
    const char* what;
    int w, h;
    int (*f)(int, int);
    int ow, oh;
    std::vector<int> want;  // the first channel of the smaller level, row by row
  };
  const Case cases[] = {
      {"2x2 blocks averaged, halves rounded up", 4, 2, [](int x, int y) { return x * 10 + y * 101; }, 2, 1, {56, 76}},
      {"odd width: centres at 0.75 and 3.25", 5, 1, [](int x, int) { return x * 40; }, 2, 1, {30, 130}},
      {"one pixel wide halves the height only", 1, 4, [](int, int y) { return y * 80; }, 1, 2, {40, 200}},
      {"a clear pixel beside an opaque one", 2, 1, [](int x, int) { return x ? 255 : 0; }, 1, 1, {128}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::uint8_t> src = Grey(c.w, c.h, c.f);
    const MipLevel l = HalveRgba(src.data(), c.w, c.h);
    ASSERT_EQ(l.width, c.ow);
    ASSERT_EQ(l.height, c.oh);
    ASSERT_EQ(l.rgba.size(), static_cast<size_t>(c.ow * c.oh * 4));
    std::vector<int> got;
    for (int y = 0; y < l.height; ++y)
      for (int x = 0; x < l.width; ++x) got.push_back(At(l, x, y));
    EXPECT_EQ(got, c.want);
  }
}

TEST(MipChain, ChannelsStayApartAndTheChainEndsAtOnePixel) {
  std::vector<std::uint8_t> src(64 * 16 * 4);
  for (size_t i = 0; i < src.size(); i += 4) {
    src[i] = 200;
    src[i + 1] = 10;
    src[i + 2] = static_cast<std::uint8_t>((i / 4) % 2 ? 255 : 0);  // alternate columns
    src[i + 3] = 255;
  }
  const std::vector<MipLevel> chain = MipChain(src.data(), 64, 16);
  ASSERT_EQ(chain.size(), 6u);  // 32x8, 16x4, 8x2, 4x1, 2x1, 1x1
  const int sizes[][2] = {{32, 8}, {16, 4}, {8, 2}, {4, 1}, {2, 1}, {1, 1}};
  for (size_t i = 0; i < chain.size(); ++i) {
    EXPECT_EQ(chain[i].width, sizes[i][0]);
    EXPECT_EQ(chain[i].height, sizes[i][1]);
  }
  for (const MipLevel& l : chain) {
    EXPECT_EQ(At(l, 0, 0, 0), 200);
    EXPECT_EQ(At(l, 0, 0, 1), 10);
    EXPECT_EQ(At(l, 0, 0, 2), 128);
    EXPECT_EQ(At(l, 0, 0, 3), 255);
  }
  const std::uint8_t one[4] = {1, 2, 3, 4};
  EXPECT_TRUE(MipChain(one, 1, 1).empty());
}
