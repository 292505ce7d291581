// Text rasterising, apart from any graphics API: a font backend measures a line of UTF-8 text and draws it
// into white RGBA pixels that a renderer uploads and tints. The SDL platform provides one over SDL2_ttf;
// renderers cache what it draws.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A drawn line: RGBA8 pixels, row 0 at the top, white with coverage in alpha.
struct TextBitmap {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

class TextRasterizer {
 public:
  virtual ~TextRasterizer() = default;
  // False when no font could be opened: nothing is measured or drawn.
  virtual bool IsOpen() const = 0;
  // Width and height in pixels of one line drawn at exactly pixelSize.
  virtual std::pair<int, int> Measure(const std::string& text, int pixelSize) = 0;
  // Draws one line at exactly pixelSize; false when nothing could be drawn.
  virtual bool Draw(const std::string& text, int pixelSize, TextBitmap& out) = 0;
};

}  // namespace engine
