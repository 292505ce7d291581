// CPU mipmaps: a bilinear sample at each smaller pixel's centre, edges clamped.
#include "engine/render/MipChain.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {

namespace {
// Where a pixel centre of the smaller level falls in the larger one: the two source columns (or rows) and the
// weight of the second.
struct Tap {
  int a, b;
  float t;
};

std::vector<Tap> Taps(int from, int to) {
  std::vector<Tap> taps(static_cast<size_t>(to));
  const float scale = static_cast<float>(from) / static_cast<float>(to);
  for (int i = 0; i < to; ++i) {
    const float c = (static_cast<float>(i) + 0.5f) * scale - 0.5f;
    const float f = std::floor(c);
    const int a = static_cast<int>(f);
    taps[static_cast<size_t>(i)] = {std::clamp(a, 0, from - 1), std::clamp(a + 1, 0, from - 1), c - f};
  }
  return taps;
}
}  // namespace

MipLevel HalveRgba(const std::uint8_t* rgba, int w, int h) {
  MipLevel out;
  out.width = std::max(1, w / 2);
  out.height = std::max(1, h / 2);
  out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
  const std::vector<Tap> xs = Taps(w, out.width), ys = Taps(h, out.height);
  auto px = [&](int x, int y, int c) {
    return static_cast<float>(
        rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + static_cast<size_t>(c)]);
  };
  std::uint8_t* o = out.rgba.data();
  for (const Tap& ty : ys)
    for (const Tap& tx : xs)
      for (int c = 0; c < 4; ++c) {
        const float top = px(tx.a, ty.a, c) + (px(tx.b, ty.a, c) - px(tx.a, ty.a, c)) * tx.t;
        const float bottom = px(tx.a, ty.b, c) + (px(tx.b, ty.b, c) - px(tx.a, ty.b, c)) * tx.t;
        *o++ = static_cast<std::uint8_t>(std::lround(std::clamp(top + (bottom - top) * ty.t, 0.f, 255.f)));
      }
  return out;
}

std::vector<MipLevel> MipChain(const std::uint8_t* rgba, int w, int h) {
  std::vector<MipLevel> levels;
  levels.reserve(static_cast<size_t>(std::bit_width(static_cast<unsigned>(std::max(w, h)))));
  while (w > 1 || h > 1) {
    levels.push_back(HalveRgba(rgba, w, h));
    rgba = levels.back().rgba.data();
    w = levels.back().width;
    h = levels.back().height;
  }
  return levels;
}

}  // namespace engine
