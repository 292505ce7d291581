// Text for the windowed renderer: SDL2_ttf renders each distinct (text, pixel size) once into a white texture
// that draws tinted; entries unused for a while are freed. Each font is opened once and resized as needed, so
// the many sizes an animated label passes through cost no extra font faces. The font is DroidSansFallbackFull for Chinese, with
// DejaVu Sans for the Latin letters that the Debian build of that font leaves out; each character takes the
// first of the two that has it.
#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine::gl {

struct TextImage {
  GLuint texture = 0;
  int width = 0, height = 0;
  int pixelSize = 0;  // the size it was drawn at: a draw at another size scales it by size / pixelSize
  std::int64_t lastUsed = 0;
};

class TextCache {
 public:
  ~TextCache();
  // False with the reason when the font file cannot be opened.
  bool Open(const std::string& fontPath, std::string& error);
  // The font tried first for each character (Latin); optional.
  void SetLatinFont(const std::string& path) { latinPath_ = path; }
  bool IsOpen() const { return !path_.empty(); }
  // The text drawn at a size near pixelSize (sizes are rounded to a few steps so that animated labels do not
  // open a font per frame); scale it by pixelSize / image->pixelSize.
  const TextImage* Get(const std::string& text, int pixelSize);
  static int StepSize(int pixelSize);
  // Width and height in pixels of one line of text.
  std::pair<int, int> Measure(const std::string& text, int pixelSize);
  void EndFrame();

 private:
  struct Pair {
    TTF_Font* latin = nullptr;
    TTF_Font* main = nullptr;
  };
  struct Extent {
    int width = 0, height = 0;
    std::int64_t lastUsed = 0;
  };
  // Both fonts set to px.
  const Pair& FontsOfSize(int px);
  // Splits text into runs that one font draws.
  std::vector<std::pair<TTF_Font*, std::string>> Runs(const std::string& text, const Pair& f);
  std::string path_, latinPath_;
  std::string mainData_, latinData_;  // the font files, shared by every size
  Pair fonts_;
  int fontSize_ = 0;  // the size the fonts are set to
  std::map<std::pair<int, std::string>, TextImage> images_;
  std::map<std::pair<int, std::string>, Extent> extents_;  // measured lines, at the stepped size
  std::int64_t frame_ = 0;
};

// Where the system keeps the fonts (fonts-droid-fallback, fonts-dejavu-core).
std::string DefaultFontPath();
std::string DefaultLatinFontPath();

}  // namespace engine::gl
