// The procedural texture generators.
#include "engine/render/TextureGen.h"

#include <string>

#include "engine/log/Log.h"

namespace engine {

namespace {
// A texture of the clamped size whose pixels are colorAt(x, y), worked out when first used. The size is
// checked (and a bad one reported) at once.
template <class F>
TextureRef Make(int& w, int& h, const char* what, F colorAt) {
  // The limits are applied here, not inside the painter, so the warning comes when the texture is
  // made; the size in it is the one asked for, since w and h are overwritten only afterwards.
  int cw = std::clamp(w, 1, TextureGen::kMaxSize), ch = std::clamp(h, 1, TextureGen::kMaxSize);
  if (cw != w || ch != h)
    Log::Warning(std::string("TextureGen: ") + what + " size " + std::to_string(w) + "x" + std::to_string(h) +
                 " clamped to " + std::to_string(cw) + "x" + std::to_string(ch));
  w = cw;
  h = ch;
  // The painter runs later, after the generator has returned, so colorAt is moved into it and must
  // hold its values by copy.
  auto t = Texture::Painted(w, h, [colorAt = std::move(colorAt)](Texture& tex) {
    for (int y = 0; y < tex.height; ++y)
      for (int x = 0; x < tex.width; ++x) tex.SetPixel(x, y, colorAt(x, y));
  });
  t->name = what;
  return t;
}

// The shape's colour with its alpha scaled by the coverage; transparent beyond the edge.
Color Covered(Color c, float coverage) { return c.WithAlpha(c.a * coverage); }

// Maps index 0 to 0 and n - 1 to 1, so a gradient reaches both end colours: with n = 5 the steps
// are 0, 0.25, 0.5, 0.75, 1. A single row or column gives 0 rather than dividing by zero.
float T(int i, int n) { return n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.f; }

std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B1u ^ x * 0x85EBCA77u ^ y * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}
// Dropping the low 8 bits leaves 24, which a float holds exactly, so the result stays below 1.
float Lattice(int x, int y, std::uint32_t seed) {
  return static_cast<float>(Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed) >> 8) /
         static_cast<float>(1u << 24);
}
// The slope is zero at 0 and 1, so neighbouring noise cells meet without a crease.
float Smooth(float t) { return t * t * (3.f - 2.f * t); }
}  // namespace

// d is the signed distance to the edge, negative inside. The ramp is centred on the edge: with
// softness 2, d = -1 gives 1, d = 0 gives 0.5 and d = 1 gives 0.
float TextureGen::Coverage(float d, float softness) {
  if (softness <= 0) return d <= 0 ? 1.f : 0.f;
  return mathf::Clamp01(0.5f - d / softness);
}

TextureRef TextureGen::Solid(int w, int h, Color c) {
  return Make(w, h, "Solid", [c](int, int) { return c; });
}

TextureRef TextureGen::VerticalGradient(int w, int h, Color top, Color bottom) {
  // The lambda copies its values before Make clamps h, so the same clamp is needed here for the
  // last row to reach the bottom colour.
  const int rows = std::clamp(h, 1, kMaxSize);
  return Make(w, h, "VerticalGradient", [=](int, int y) { return Color::Lerp(top, bottom, T(y, rows)); });
}

TextureRef TextureGen::HorizontalGradient(int w, int h, Color left, Color right) {
  const int columns = std::clamp(w, 1, kMaxSize);
  return Make(w, h, "HorizontalGradient", [=](int x, int) { return Color::Lerp(left, right, T(x, columns)); });
}

TextureRef TextureGen::Stripes(int w, int h, Color a, Color b, int stripe, bool vertical) {
  // At least 1, as the painter divides by it.
  stripe = std::max(stripe, 1);
  return Make(w, h, "Stripes", [=](int x, int y) { return ((vertical ? x : y) / stripe) % 2 == 0 ? a : b; });
}

TextureRef TextureGen::Checker(int w, int h, Color a, Color b, int cell) {
  cell = std::max(cell, 1);
  return Make(w, h, "Checker", [=](int x, int y) { return (x / cell + y / cell) % 2 == 0 ? a : b; });
}

TextureRef TextureGen::Disc(int w, int h, float radius, Color c, float softness) {
  const float cx = std::clamp(w, 1, kMaxSize) * 0.5f, cy = std::clamp(h, 1, kMaxSize) * 0.5f;
  return Make(w, h, "Disc", [=](int x, int y) {
    float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
    return Covered(c, Coverage(std::sqrt(dx * dx + dy * dy) - radius, softness));
  });
}

TextureRef TextureGen::RoundedRect(int w, int h, float cornerRadius, Color c, float softness, float inset) {
  const int cw = std::clamp(w, 1, kMaxSize), ch = std::clamp(h, 1, kMaxSize);
  const float hx = std::max(0.f, cw * 0.5f - inset), hy = std::max(0.f, ch * 0.5f - inset);
  // Keeping the radius within the half extents stops the shrunken box from turning negative.
  const float r = std::clamp(cornerRadius, 0.f, std::min(hx, hy));
  return Make(w, h, "RoundedRect", [=](int x, int y) {
    // Distance to a box shrunk by the corner radius, less the radius.
    float qx = std::fabs(x + 0.5f - cw * 0.5f) - (hx - r), qy = std::fabs(y + 0.5f - ch * 0.5f) - (hy - r);
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    // The root measures outside the shrunken box, the min term inside it. With half extents 10 and
    // r = 4, an offset of (9, 9) gives q = (3, 3) and d = 4.24 - 4 = 0.24, just past the corner.
    float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
    return Covered(c, Coverage(d, softness));
  });
}

TextureRef TextureGen::Ring(int w, int h, float innerRadius, float outerRadius, Color c, float softness) {
  if (innerRadius > outerRadius) std::swap(innerRadius, outerRadius);
  const float mid = (innerRadius + outerRadius) * 0.5f, half = (outerRadius - innerRadius) * 0.5f;
  const float cx = std::clamp(w, 1, kMaxSize) * 0.5f, cy = std::clamp(h, 1, kMaxSize) * 0.5f;
  return Make(w, h, "Ring", [=](int x, int y) {
    float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
    // Radii 10 and 14 give mid 12 and half 2, so a pixel 13 from the centre has d = 1 - 2 = -1,
    // inside the band.
    return Covered(c, Coverage(std::fabs(std::sqrt(dx * dx + dy * dy) - mid) - half, softness));
  });
}

TextureRef TextureGen::Noise(int w, int h, std::uint32_t seed, Color a, Color b, float cell) {
  // Written as a negation so that NaN also becomes 1.
  if (!(cell >= 1.f)) cell = 1.f;
  return Make(w, h, "Noise", [=](int x, int y) {
    float fx = static_cast<float>(x) / cell, fy = static_cast<float>(y) / cell;
    // With cell 8, x = 20 gives fx = 2.5, so ix = 2 and the blend is halfway to corner 3. Adjacent
    // cells share corners, which keeps the noise continuous.
    int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    float tx = Smooth(fx - static_cast<float>(ix)), ty = Smooth(fy - static_cast<float>(iy));
    float top = mathf::LerpUnclamped(Lattice(ix, iy, seed), Lattice(ix + 1, iy, seed), tx);
    float bot = mathf::LerpUnclamped(Lattice(ix, iy + 1, seed), Lattice(ix + 1, iy + 1, seed), tx);
    return Color::Lerp(a, b, mathf::LerpUnclamped(top, bot, ty));
  });
}

}  // namespace engine
