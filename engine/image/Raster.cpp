// CPU drawing into RGBA8 pixels: coverage by distance to the shape, blended source-over.
#include "engine/image/Raster.h"

#include <algorithm>
#include <cmath>

#include "engine/image/Png.h"

namespace engine {

// Negative sizes become 0, giving an empty picture on which drawing does nothing. The buffer size
// reads width_ and height_, so they must stay declared before rgba_.
Raster::Raster(int width, int height, Rgba8 background)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      rgba_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) {
  for (size_t i = 0; i < rgba_.size(); i += 4) {
    rgba_[i] = background.r;
    rgba_[i + 1] = background.g;
    rgba_[i + 2] = background.b;
    rgba_[i + 3] = background.a;
  }
}

Rgba8 Raster::At(int x, int y) const {
  // Outside the picture reads as transparent black, whatever the background.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const std::uint8_t* p = &rgba_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Raster::Blend(int x, int y, Rgba8 c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Coverage and the colour's own alpha multiply into one weight: half coverage of alpha 128 gives
  // about 0.25.
  const float a = std::clamp(coverage, 0.f, 1.f) * (c.a / 255.f);
  if (a <= 0) return;
  std::uint8_t* p = &rgba_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  // The subtraction is done in int, so a darker source gives a negative step: 200 towards 100 at
  // 0.25 gives 175.
  auto mix = [a](std::uint8_t dst, std::uint8_t src) {
    return static_cast<std::uint8_t>(std::lround(dst + (src - dst) * a));
  };
  p[0] = mix(p[0], c.r);
  p[1] = mix(p[1], c.g);
  p[2] = mix(p[2], c.b);
  // Alpha only moves towards 255: 100 at weight 0.5 becomes 178, and an opaque pixel stays opaque.
  p[3] = static_cast<std::uint8_t>(std::lround(p[3] + (255 - p[3]) * a));
}

// Clipping first keeps the loops off outside pixels, and a reversed rectangle draws nothing.
// Rectangles sharing an edge never blend a pixel twice, as the far edge is excluded.
void Raster::FillRect(int x0, int y0, int x1, int y1, Rgba8 c) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width_);
  y1 = std::min(y1, height_);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) Blend(x, y, c);
}

void Raster::Line(float x0, float y0, float x1, float y1, float width, Rgba8 c) {
  const float r = std::max(width, 0.f) * 0.5f;
  const float dx = x1 - x0, dy = y1 - y0;
  const float len2 = dx * dx + dy * dy;
  // The box grows by the radius plus one pixel, enough to hold the half-pixel ramp outside the
  // edge.
  const int bx0 = static_cast<int>(std::floor(std::min(x0, x1) - r - 1));
  const int by0 = static_cast<int>(std::floor(std::min(y0, y1) - r - 1));
  const int bx1 = static_cast<int>(std::ceil(std::max(x0, x1) + r + 1));
  const int by1 = static_cast<int>(std::ceil(std::max(y0, y1) + r + 1));
  for (int y = std::max(by0, 0); y <= std::min(by1, height_ - 1); ++y) {
    for (int x = std::max(bx0, 0); x <= std::min(bx1, width_ - 1); ++x) {
      // Pixel centres; the distance to the segment decides the coverage over a one-pixel ramp.
      const float px = x + 0.5f - x0, py = y + 0.5f - y0;
      // The nearest point on the segment, as a fraction of its length. Clamping makes the ends
      // round, and a zero-length segment uses its start, avoiding a division by zero.
      const float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.f, 1.f) : 0.f;
      const float ex = px - t * dx, ey = py - t * dy;
      const float d = std::sqrt(ex * ex + ey * ey);
      // For width 4, r is 2: coverage is 1 at distance 1.5, 0.5 at 2 and 0 at 2.5.
      const float cov = std::clamp(r + 0.5f - d, 0.f, 1.f);
      if (cov > 0) Blend(x, y, c, cov);
    }
  }
}

// A segment of no length is just its round end, so the disc shares the line's anti-aliasing.
void Raster::Disc(float cx, float cy, float radius, Rgba8 c) { Line(cx, cy, cx, cy, 2 * radius, c); }

void Raster::Stamp(const std::vector<std::uint8_t>& coverage, int w, int h, int x, int y, Rgba8 c) {
  if (w <= 0 || h <= 0 || coverage.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) return;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const std::uint8_t a = coverage[static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i)];
      // Zero coverage is skipped, and Blend clips whatever hangs over the picture's edge.
      if (a) Blend(x + i, y + j, c, a / 255.f);
    }
}

bool Raster::SavePng(const std::string& path, std::string& error) const {
  // Saves as opaque, so the alpha built up by Blend is not written. An empty picture returns false
  // with an error.
  return WritePng(path, width_, height_, rgba_, error, true);
}

}  // namespace engine
