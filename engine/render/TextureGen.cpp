// The procedural texture generators.
#include "engine/render/TextureGen.h"

#include <string>

#include "engine/log/Log.h"

namespace engine {

namespace {
TextureRef Make(int& w, int& h, const char* what) {
  int cw = std::clamp(w, 1, TextureGen::kMaxSize), ch = std::clamp(h, 1, TextureGen::kMaxSize);
  if (cw != w || ch != h)
    Log::Warning(std::string("TextureGen: ") + what + " size " + std::to_string(w) + "x" + std::to_string(h) +
                 " clamped to " + std::to_string(cw) + "x" + std::to_string(ch));
  w = cw;
  h = ch;
  auto t = std::make_shared<Texture>();
  t->name = what;
  t->Resize(w, h);
  return t;
}

template <class F>
void Fill(Texture& t, F&& colorAt) {
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x) t.SetPixel(x, y, colorAt(x, y));
}

// The shape's colour with its alpha scaled by the coverage; transparent beyond the edge.
Color Covered(Color c, float coverage) { return c.WithAlpha(c.a * coverage); }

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
float Lattice(int x, int y, std::uint32_t seed) {
  return static_cast<float>(Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed) >> 8) /
         static_cast<float>(1u << 24);
}
float Smooth(float t) { return t * t * (3.f - 2.f * t); }
}  // namespace

float TextureGen::Coverage(float d, float softness) {
  if (softness <= 0) return d <= 0 ? 1.f : 0.f;
  return mathf::Clamp01(0.5f - d / softness);
}

TextureRef TextureGen::Solid(int w, int h, Color c) {
  auto t = Make(w, h, "Solid");
  Fill(*t, [&](int, int) { return c; });
  return t;
}

TextureRef TextureGen::VerticalGradient(int w, int h, Color top, Color bottom) {
  auto t = Make(w, h, "VerticalGradient");
  Fill(*t, [&](int, int y) { return Color::Lerp(top, bottom, T(y, h)); });
  return t;
}

TextureRef TextureGen::HorizontalGradient(int w, int h, Color left, Color right) {
  auto t = Make(w, h, "HorizontalGradient");
  Fill(*t, [&](int x, int) { return Color::Lerp(left, right, T(x, w)); });
  return t;
}

TextureRef TextureGen::Stripes(int w, int h, Color a, Color b, int stripe, bool vertical) {
  auto t = Make(w, h, "Stripes");
  stripe = std::max(stripe, 1);
  Fill(*t, [&](int x, int y) { return ((vertical ? x : y) / stripe) % 2 == 0 ? a : b; });
  return t;
}

TextureRef TextureGen::Checker(int w, int h, Color a, Color b, int cell) {
  auto t = Make(w, h, "Checker");
  cell = std::max(cell, 1);
  Fill(*t, [&](int x, int y) { return (x / cell + y / cell) % 2 == 0 ? a : b; });
  return t;
}

TextureRef TextureGen::Disc(int w, int h, float radius, Color c, float softness) {
  auto t = Make(w, h, "Disc");
  const float cx = w * 0.5f, cy = h * 0.5f;
  Fill(*t, [&](int x, int y) {
    float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
    return Covered(c, Coverage(std::sqrt(dx * dx + dy * dy) - radius, softness));
  });
  return t;
}

TextureRef TextureGen::RoundedRect(int w, int h, float cornerRadius, Color c, float softness, float inset) {
  auto t = Make(w, h, "RoundedRect");
  const float hx = std::max(0.f, w * 0.5f - inset), hy = std::max(0.f, h * 0.5f - inset);
  const float r = std::clamp(cornerRadius, 0.f, std::min(hx, hy));
  Fill(*t, [&](int x, int y) {
    // Distance to a box shrunk by the corner radius, less the radius.
    float qx = std::fabs(x + 0.5f - w * 0.5f) - (hx - r), qy = std::fabs(y + 0.5f - h * 0.5f) - (hy - r);
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
    return Covered(c, Coverage(d, softness));
  });
  return t;
}

TextureRef TextureGen::Ring(int w, int h, float innerRadius, float outerRadius, Color c, float softness) {
  auto t = Make(w, h, "Ring");
  if (innerRadius > outerRadius) std::swap(innerRadius, outerRadius);
  const float mid = (innerRadius + outerRadius) * 0.5f, half = (outerRadius - innerRadius) * 0.5f;
  Fill(*t, [&](int x, int y) {
    float dx = x + 0.5f - w * 0.5f, dy = y + 0.5f - h * 0.5f;
    return Covered(c, Coverage(std::fabs(std::sqrt(dx * dx + dy * dy) - mid) - half, softness));
  });
  return t;
}

TextureRef TextureGen::Noise(int w, int h, std::uint32_t seed, Color a, Color b, float cell) {
  auto t = Make(w, h, "Noise");
  if (!(cell >= 1.f)) cell = 1.f;
  Fill(*t, [&](int x, int y) {
    float fx = static_cast<float>(x) / cell, fy = static_cast<float>(y) / cell;
    int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    float tx = Smooth(fx - static_cast<float>(ix)), ty = Smooth(fy - static_cast<float>(iy));
    float top = mathf::LerpUnclamped(Lattice(ix, iy, seed), Lattice(ix + 1, iy, seed), tx);
    float bot = mathf::LerpUnclamped(Lattice(ix, iy + 1, seed), Lattice(ix + 1, iy + 1, seed), tx);
    return Color::Lerp(a, b, mathf::LerpUnclamped(top, bot, ty));
  });
  return t;
}

}  // namespace engine
