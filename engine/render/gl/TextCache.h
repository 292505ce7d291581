// Text for the OpenGL renderer: each distinct (text, pixel size) is drawn once by the platform's text
// rasteriser and uploaded as its coverage, one byte a texel, into a texture that draws white in a tint; entries unused for a while are freed, and
// sooner, the least recently used first, once the images not drawn in the last frame outgrow a byte budget.
// Sizes are rounded to a few steps so that animated labels do not draw a line per frame.
#pragma once
#include "engine/render/gl/GlEntries.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "engine/render/TextRaster.h"

namespace engine::gl {

struct TextImage {
  GLuint texture = 0;
  int width = 0, height = 0;
  int pixelSize = 0;  // the size it was drawn at: a draw at another size scales it by size / pixelSize
  std::int64_t lastUsed = 0;
};

class TextCache {
 public:
  explicit TextCache(TextRasterizer& raster) : raster_(raster) {}
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;
  bool IsOpen() const { return raster_.IsOpen(); }
  // The text drawn at a size near pixelSize; scale it by pixelSize / image->pixelSize.
  const TextImage* Get(const std::string& text, int pixelSize);
  static int StepSize(int pixelSize);
  // Width and height in pixels of one line of text.
  std::pair<int, int> Measure(const std::string& text, int pixelSize);
  void EndFrame();
  // Bytes the kept images take (as a software driver stores them, in 64-pixel tiles), and how many.
  std::int64_t Bytes() const { return bytes_; }
  size_t Images() const { return images_.size(); }
  // Images past their last frame are freed down to this many bytes; those drawn in the last frame stay. A
  // million texels at one byte each.
  static constexpr std::int64_t kBudgetBytes = 1 << 20;
  static std::int64_t ImageBytes(int width, int height);

 private:
  struct Extent {
    int width = 0, height = 0;
    std::int64_t lastUsed = 0;
  };
  TextRasterizer& raster_;
  std::map<std::pair<int, std::string>, TextImage> images_;
  std::map<std::pair<int, std::string>, Extent> extents_;  // measured lines, at the stepped size
  std::int64_t frame_ = 0;
  std::int64_t bytes_ = 0;
};

}  // namespace engine::gl
