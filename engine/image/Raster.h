// A picture in memory for drawing charts and such on the CPU: filled rectangles, anti-aliased thick lines,
// discs and coverage stamps (a drawn line of text), blended over RGBA8 pixels and saved as PNG.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

class Raster {
 public:
  Raster(int width, int height, Rgba8 background);
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<std::uint8_t>& Pixels() const { return rgba_; }
  Rgba8 At(int x, int y) const;

  // Blends c over one pixel with the given coverage (0..1); pixels outside are ignored.
  void Blend(int x, int y, Rgba8 c, float coverage = 1.f);
  // Pixels [x0, x1) x [y0, y1), clipped to the picture.
  void FillRect(int x0, int y0, int x1, int y1, Rgba8 c);
  // A segment of the given width with round ends, its edges anti-aliased.
  void Line(float x0, float y0, float x1, float y1, float width, Rgba8 c);
  void Disc(float cx, float cy, float radius, Rgba8 c);
  // Tints a coverage picture (one byte a pixel, rows from the top) into c at (x, y), its top left.
  void Stamp(const std::vector<std::uint8_t>& coverage, int w, int h, int x, int y, Rgba8 c);

  bool SavePng(const std::string& path, std::string& error) const;

 private:
  int width_, height_;
  std::vector<std::uint8_t> rgba_;
};

}  // namespace engine
