// Text rasterising through SDL2_ttf, one run per font, every run on a shared baseline.
#include "engine/platform/sdl/TtfRasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/device/Device.h"

namespace engine::sdl {

namespace {
// Decodes the UTF-8 character at s[i] and moves i past it. The lead byte gives the length: E4 B8
// AD has n = 3, starts from 4, becomes 0x138 and then 0x4E2D. A byte that fits no lead pattern
// counts as one character of its own, so i moves forward on each call and the loop in Runs ends.
char32_t Decode(const std::string& s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1f) : n == 3 ? (c & 0x0f) : (c & 0x07);
  // The size check keeps a sequence cut off by the end of the string from reading past it; i may
  // still end beyond the size, which Runs accepts because append clips its count.
  for (int k = 1; k < n && i + static_cast<size_t>(k) < s.size(); ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3f);
  i += static_cast<size_t>(n);
  return cp;
}
}  // namespace

std::string DefaultFontPath() {
  const char* candidates[] = {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
                              "/usr/share/fonts/droid/DroidSansFallbackFull.ttf"};
  for (const char* c : candidates)
    if (Files::Exists(c)) return c;
  // With neither file present the first path is still returned, so that the error from Open names
  // a concrete file.
  return candidates[0];
}

std::string DefaultLatinFontPath() {
  const char* candidates[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                              "/usr/share/fonts/dejavu/DejaVuSans.ttf"};
  for (const char* c : candidates)
    if (Files::Exists(c)) return c;
  // Empty tells Open to go without a Latin font.
  return "";
}

TtfRasterizer::~TtfRasterizer() {
  if (fonts_.latin) TTF_CloseFont(fonts_.latin);
  if (fonts_.main) TTF_CloseFont(fonts_.main);
}

bool TtfRasterizer::Open(const std::string& fontPath, const std::string& latinPath, std::string& error) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    error = std::string("text rendering unavailable: ") + TTF_GetError();
    return false;
  }
  // Each face reads its file as glyphs are needed (a few hundred of the fallback font's 4 MB are ever drawn),
  // so neither file is held in memory whole.
  fonts_.main = TTF_OpenFont(fontPath.c_str(), 32);
  if (!fonts_.main) {
    error = "cannot open the font " + fontPath + ": " + TTF_GetError();
    return false;
  }
  // A failure here is no error: latin stays null and Runs gives every character to the main font.
  if (!latinPath.empty()) fonts_.latin = TTF_OpenFont(latinPath.c_str(), 32);
  fontSize_ = 32;
  return true;
}

// Resizes both fonts together, and only when the clamped size differs from the last one. The
// result refers to fonts_ itself, so a later call with another size also changes the fonts an
// earlier caller holds.
const TtfRasterizer::Pair& TtfRasterizer::FontsOfSize(int px) {
  px = std::clamp(px, 4, 256);
  if (px != fontSize_) {
    if (fonts_.main) TTF_SetFontSize(fonts_.main, px);
    if (fonts_.latin) TTF_SetFontSize(fonts_.latin, px);
    fontSize_ = px;
  }
  return fonts_;
}

// Neighbouring characters with the same font share a run, so "ab中c" gives three runs when the
// Latin font lacks only 中. Text order is kept, which lets Measure and Draw lay runs out left to
// right.
std::vector<std::pair<TTF_Font*, std::string>> TtfRasterizer::Runs(const std::string& text, const Pair& f) {
  std::vector<std::pair<TTF_Font*, std::string>> runs;
  size_t i = 0;
  while (i < text.size()) {
    size_t start = i;
    char32_t cp = Decode(text, i);
    TTF_Font* font = f.main;
    if (f.latin && TTF_GlyphIsProvided32(f.latin, static_cast<Uint32>(cp))) font = f.latin;
    else if (!f.main || !TTF_GlyphIsProvided32(f.main, static_cast<Uint32>(cp))) font = f.latin ? f.latin : f.main;
    if (!font) continue;
    if (runs.empty() || runs.back().first != font) runs.push_back({font, std::string()});
    runs.back().second.append(text, start, i - start);
  }
  return runs;
}

std::pair<int, int> TtfRasterizer::Measure(const std::string& text, int pixelSize) {
  int width = 0, height = 0;
  if (!IsOpen()) return {0, 0};
  for (auto& [font, run] : Runs(text, FontsOfSize(pixelSize))) {
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, run.c_str(), &w, &h) == 0) {
      width += w;
      height = std::max(height, h);
    }
  }
  return {width, height};
}

bool TtfRasterizer::Draw(const std::string& text, int pixelSize, TextBitmap& out) {
  if (!IsOpen()) return false;
  const Pair& f = FontsOfSize(pixelSize);
  // Each run is drawn on a shared baseline: the tallest ascent decides where it lies.
  std::vector<SDL_Surface*> parts;
  std::vector<int> ascents;
  int width = 0, ascent = 0, descent = 0;
  for (auto& [font, run] : Runs(text, f)) {
    // Drawn white: every pixel is white, the coverage is in alpha.
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, run.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) continue;
    // The copy loop below takes alpha from the top byte of a 32-bit pixel, which holds only for
    // this format.
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
      SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(s);
      s = argb;
      if (!s) continue;
    }
    parts.push_back(s);
    // Pushed in step with parts, so that the same index finds a surface and its ascent.
    ascents.push_back(TTF_FontAscent(font));
    width += s->w;
    ascent = std::max(ascent, TTF_FontAscent(font));
    // With ascents 30 and 26 and heights 38 and 36, ascent is 30 and descent is max(8, 10) = 10:
    // the bitmap is 40 high and the second run starts at row 4.
    descent = std::max(descent, s->h - TTF_FontAscent(font));
  }
  // Empty text, or text whose runs all failed, leaves out untouched.
  if (parts.empty()) return false;
  out.width = width;
  out.height = ascent + descent;
  // Zero filling keeps the rows above and below a shorter run transparent.
  out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
  int x = 0;
  for (size_t p = 0; p < parts.size(); ++p) {
    SDL_Surface* s = parts[p];
    int top = ascent - ascents[p];
    for (int y = 0; y < s->h && top + y < out.height; ++y) {
      if (top + y < 0) continue;
      // Rows are stepped by pitch, since SDL may pad them beyond four bytes a pixel.
      const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch);
      auto* dst = out.coverage.data() + static_cast<size_t>(top + y) * static_cast<size_t>(out.width) + static_cast<size_t>(x);
      for (int i = 0; i < s->w; ++i) {
        std::uint32_t argb;
        std::memcpy(&argb, row + static_cast<size_t>(i) * 4, 4);
        dst[i] = static_cast<std::uint8_t>(argb >> 24);
      }
    }
    x += s->w;
    SDL_FreeSurface(s);
  }
  return true;
}

}  // namespace engine::sdl
