// The SDL platform's text rasteriser: SDL2_ttf draws each line with two fonts, DroidSansFallbackFull for
// Chinese and DejaVu Sans for the Latin letters that the Debian build of that font leaves out; each character
// takes the first of the two that has it. Each font is opened once and resized as needed, so the many sizes an
// animated label passes through cost no extra font faces.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/render/TextRaster.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

class TtfRasterizer : public TextRasterizer {
 public:
  ~TtfRasterizer() override;
  // Opens the main font and, when latinPath is not empty, the font tried first for each character; false with
  // the reason when the main font cannot be opened.
  bool Open(const std::string& fontPath, const std::string& latinPath, std::string& error);
  bool IsOpen() const override { return fonts_.main != nullptr; }
  std::pair<int, int> Measure(const std::string& text, int pixelSize) override;
  bool Draw(const std::string& text, int pixelSize, TextBitmap& out) override;

 private:
  struct Pair {
    TTF_Font* latin = nullptr;
    TTF_Font* main = nullptr;
  };
  // Both fonts set to px.
  const Pair& FontsOfSize(int px);
  // Splits text into runs that one font draws.
  std::vector<std::pair<TTF_Font*, std::string>> Runs(const std::string& text, const Pair& f);
  Pair fonts_;
  int fontSize_ = 0;  // the size the fonts are set to
};

// Where the system keeps the fonts (fonts-droid-fallback, fonts-dejavu-core).
std::string DefaultFontPath();
std::string DefaultLatinFontPath();

}  // namespace engine::sdl
