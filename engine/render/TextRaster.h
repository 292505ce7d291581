// Text rasterising, apart from any graphics API: a font backend measures a line of UTF-8 text and draws its
// coverage, one byte a pixel, that a renderer uploads and draws as white in a tint. The SDL platform provides one over SDL2_ttf;
// renderers cache what it draws.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A drawn line: its coverage (0 clear to 255 covered), one byte a pixel, row 0 at the top. The glyphs are
// white where covered: the colour is all in the tint.
struct TextBitmap {
  int width = 0, height = 0;
  std::vector<std::uint8_t> coverage;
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
