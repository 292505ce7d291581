// The desktop icon, drawn in code like the rest of the art: a lit ball rolling inside a tube's ring on a
// rounded tile. `velmora_icon FILE [SIZE]` writes it as PNG; the build runs it and installs the picture.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/image/Png.h"
#include "engine/math/Math.h"
#include "engine/render/TextureGen.h"

namespace {

using engine::Color;

// Paints `c` over the pixel with coverage `a` (straight alpha, source over).
void Over(std::vector<std::uint8_t>& px, size_t i, Color c, float a) {
  a = std::clamp(a * c.a, 0.f, 1.f);
  if (a <= 0) return;
  const float da = px[i + 3] / 255.f, oa = a + da * (1 - a);
  const float src[3] = {c.r, c.g, c.b};
  for (int k = 0; k < 3; ++k) {
    const float d = px[i + k] / 255.f;
    px[i + k] = static_cast<std::uint8_t>(std::lround((src[k] * a + d * da * (1 - a)) / oa * 255.f));
  }
  px[i + 3] = static_cast<std::uint8_t>(std::lround(oa * 255.f));
}

std::vector<std::uint8_t> DrawIcon(int size) {
  const float s = static_cast<float>(size), c = s / 2;
  std::vector<std::uint8_t> px(static_cast<size_t>(size) * size * 4, 0);
  const Color tileTop = Color::RGB8(40, 170, 255), tileBottom = Color::RGB8(20, 70, 190);
  const Color ring = Color::RGB8(230, 245, 255, 235), ballLit = Color::RGB8(255, 236, 120),
              ballShade = Color::RGB8(235, 110, 20);
  const float corner = s * 0.22f, half = s * 0.47f, ringR = s * 0.36f, ringW = s * 0.045f, ballR = s * 0.17f;
  const float bx = c, by = c + ringR - ringW - ballR * 1.05f;  // resting on the ring's floor
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const size_t i = (static_cast<size_t>(y) * size + x) * 4;
      const float fx = x + 0.5f - c, fy = y + 0.5f - c;
      // The tile: a rounded square with a vertical gradient.
      const float qx = std::fabs(fx) - (half - corner), qy = std::fabs(fy) - (half - corner);
      const float tileD = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - corner;
      Over(px, i, Color::Lerp(tileTop, tileBottom, (y + 0.5f) / s), engine::TextureGen::Coverage(tileD, 1.f));
      // The tube seen end on.
      const float r = std::hypot(fx, fy);
      Over(px, i, ring, engine::TextureGen::Coverage(std::fabs(r - ringR) - ringW / 2, 1.f));
      // The ball, lit from the upper left with a highlight.
      const float dx = x + 0.5f - bx, dy = y + 0.5f - by, br = std::hypot(dx, dy);
      const float ballA = engine::TextureGen::Coverage(br - ballR, 1.f);
      if (ballA > 0) {
        const float nx = dx / ballR, ny = dy / ballR, nz = std::sqrt(std::max(0.f, 1 - nx * nx - ny * ny));
        const float light = std::clamp(-0.5f * nx - 0.6f * ny + 0.62f * nz, 0.f, 1.f);
        Color col = Color::Lerp(ballShade, ballLit, light);
        const float specular = std::pow(std::max(0.f, light), 24.f);
        col = Color::Lerp(col, Color(1, 1, 1), specular);
        Over(px, i, col, ballA);
      }
    }
  return px;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: velmora_icon FILE [SIZE]\n");
    return 2;
  }
  const int size = argc == 3 ? std::atoi(argv[2]) : 256;
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "velmora_icon: SIZE is 16 to 1024, not '%s'\n", argv[2]);
    return 2;
  }
  std::string err;
  if (!engine::WritePng(argv[1], size, size, DrawIcon(size), err)) {
    std::fprintf(stderr, "velmora_icon: %s\n", err.c_str());
    return 1;
  }
  return 0;
}
