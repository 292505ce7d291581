// Text rendering through SDL2_ttf.
#include "engine/sdl/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "engine/Device.h"

namespace engine::gl {

// Renders strings into white GL textures and keeps them while they are in use. Open must succeed
// first; until then Get and Measure answer as they do for empty text. Get looks an image up by
// pixel size and text: a hit refreshes its frame stamp, a miss takes a face from FontOfSize,
// renders and uploads. EndFrame advances the frame count those stamps are compared with and frees
// stale textures.
std::string DefaultFontPath() {
  const char* candidates[] = {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
                              "/usr/share/fonts/droid/DroidSansFallbackFull.ttf"};
  for (const char* c : candidates)
    if (Files::Exists(c)) return c;
  return candidates[0];
}

TextCache::~TextCache() {
  for (auto& [k, img] : images_) glDeleteTextures(1, &img.texture);
  for (auto& [px, f] : fonts_) TTF_CloseFont(f);
}

bool TextCache::Open(const std::string& fontPath, std::string& error) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    error = std::string("text rendering unavailable: ") + TTF_GetError();
    return false;
  }
  TTF_Font* f = TTF_OpenFont(fontPath.c_str(), 32);
  if (!f) {
    error = "cannot open the font " + fontPath + ": " + TTF_GetError();
    return false;
  }
  // The face opened to test the file becomes the cached one for size 32. path_ is set last, since
  // a non-empty path is what IsOpen reports.
  fonts_[32] = f;
  path_ = fontPath;
  return true;
}

TTF_Font* TextCache::FontOfSize(int px) {
  px = std::clamp(px, 4, 256);
  auto it = fonts_.find(px);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(path_.c_str(), px);
  fonts_[px] = f;
  return f;
}

std::pair<int, int> TextCache::Measure(const std::string& text, int pixelSize) {
  // Empty or unmeasurable text still gets the requested size as its height.
  if (!IsOpen() || text.empty()) return {0, pixelSize};
  TTF_Font* f = FontOfSize(pixelSize);
  int w = 0, h = 0;
  if (!f || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return {0, pixelSize};
  return {w, h};
}

const TextImage* TextCache::Get(const std::string& text, int pixelSize) {
  if (!IsOpen() || text.empty()) return nullptr;
  auto key = std::make_pair(pixelSize, text);
  auto it = images_.find(key);
  if (it != images_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  TTF_Font* f = FontOfSize(pixelSize);
  if (!f) return nullptr;
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) return nullptr;
  // On a little-endian machine this format lies in memory as R, G, B, A bytes, the order
  // glTexImage2D is told to expect.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(s);
  if (!rgba) return nullptr;
  TextImage img;
  img.width = rgba->w;
  img.height = rgba->h;
  img.lastUsed = frame_;
  // SDL may pad its rows, so each is copied by pitch into a tightly packed buffer.
  std::vector<std::uint8_t> px(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
  for (int y = 0; y < img.height; ++y)
    std::copy_n(static_cast<std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                static_cast<size_t>(img.width) * 4, px.data() + static_cast<size_t>(y) * static_cast<size_t>(img.width) * 4);
  SDL_FreeSurface(rgba);
  glGenTextures(1, &img.texture);
  glBindTexture(GL_TEXTURE_2D, img.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Map nodes do not move, so the pointer stays good until EndFrame erases the entry.
  return &images_.emplace(key, img).first->second;
}

void TextCache::EndFrame() {
  ++frame_;
  for (auto it = images_.begin(); it != images_.end();) {
    // An image last used in frame 10 survives frame 310 and is freed at 311.
    if (frame_ - it->second.lastUsed > 300) {
      glDeleteTextures(1, &it->second.texture);
      it = images_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::gl
