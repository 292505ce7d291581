// Text for the windowed renderer: SDL2_ttf renders each distinct (text, pixel size) once into a white texture
// that draws tinted; entries unused for a while are freed. The font is DroidSansFallbackFull (Latin and Chinese).
#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine::gl {

struct TextImage {
  GLuint texture = 0;
  int width = 0, height = 0;
  std::int64_t lastUsed = 0;
};

class TextCache {
 public:
  ~TextCache();
  // False with the reason when the font file cannot be opened.
  bool Open(const std::string& fontPath, std::string& error);
  bool IsOpen() const { return !path_.empty(); }
  const TextImage* Get(const std::string& text, int pixelSize);
  // Width and height in pixels of one line of text.
  std::pair<int, int> Measure(const std::string& text, int pixelSize);
  void EndFrame();

 private:
  TTF_Font* FontOfSize(int px);
  std::string path_;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::pair<int, std::string>, TextImage> images_;
  std::int64_t frame_ = 0;
};

// Where the system keeps the font (fonts-droid-fallback).
std::string DefaultFontPath();

}  // namespace engine::gl
