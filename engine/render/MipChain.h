// The smaller levels of a texture, worked out on the CPU before upload: each level half the one above (at
// least one pixel), every pixel the bilinear blend of the level above at the pixel's centre, as a GPU's own
// mipmap pass makes them. The software GL driver would compile shaders of its own for that pass.
#pragma once
#include <cstdint>
#include <vector>

namespace engine {

struct MipLevel {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

// The level below `w` x `h` RGBA pixels (rows top to bottom, four bytes a pixel, no padding).
MipLevel HalveRgba(const std::uint8_t* rgba, int w, int h);

// Every level below the base, down to 1 x 1; empty for a 1 x 1 base.
std::vector<MipLevel> MipChain(const std::uint8_t* rgba, int w, int h);

}  // namespace engine
