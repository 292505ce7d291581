// Procedural RGBA textures for art drawn in code: solid fills, gradients, stripes, checkers, soft-edged
// discs, rounded rectangles, rings and seeded value noise. Row 0 is the top row, as in Texture. Shapes are
// centred in the texture and transparent outside; `softness` is the width in pixels of the edge over which
// alpha falls from full to none (0: a hard edge, still sampled at pixel centres). Sizes outside 1..4096 are
// clamped with a warning. The pixels are worked out the first time the texture is drawn or read.
#pragma once
#include <cstdint>
#include <string>

#include "engine/resources/Assets.h"

namespace engine {

class TextureGen {
 public:
  static constexpr int kMaxSize = 4096;

  static TextureRef Solid(int w, int h, Color c);
  // `top` on row 0 to `bottom` on the last row.
  static TextureRef VerticalGradient(int w, int h, Color top, Color bottom);
  // `left` in column 0 to `right` in the last column.
  static TextureRef HorizontalGradient(int w, int h, Color left, Color right);
  // Bands `stripe` pixels wide alternating a, b; vertical bands run top to bottom (they change along x).
  static TextureRef Stripes(int w, int h, Color a, Color b, int stripe, bool vertical = true);
  // Cells of `cell` pixels; the top-left cell is `a`.
  static TextureRef Checker(int w, int h, Color a, Color b, int cell);
  // A filled circle of `radius` pixels at the centre.
  static TextureRef Disc(int w, int h, float radius, Color c, float softness = 1.f);
  // A rectangle inset by `inset` pixels from the texture's edges with corners of `cornerRadius` pixels.
  static TextureRef RoundedRect(int w, int h, float cornerRadius, Color c, float softness = 1.f, float inset = 0.f);
  // A ring between `innerRadius` and `outerRadius` pixels from the centre.
  static TextureRef Ring(int w, int h, float innerRadius, float outerRadius, Color c, float softness = 1.f);
  // Smooth value noise mixing a and b; `cell` is the feature size in pixels; the same seed gives the same
  // picture.
  static TextureRef Noise(int w, int h, std::uint32_t seed, Color a, Color b, float cell = 8.f);

  // Coverage in 0..1 of a signed distance (negative inside) for an edge `softness` pixels wide.
  static float Coverage(float signedDistance, float softness);
};

}  // namespace engine
