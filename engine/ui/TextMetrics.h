// Text measurement without a font renderer: an approximate width per character (Latin about 0.55 of the font
// size, CJK and other full-width characters a whole font size) and a line height of 1.2 sizes, so that layout
// and preferred sizes work headless. A windowed renderer that rasterises real glyphs replaces the measure
// through SetTextMeasure; everything that measures text goes through MeasureText.
#pragma once
#include <string_view>

#include "engine/resources/Assets.h"

namespace engine {

using TextMeasureFn = Vec2 (*)(std::string_view utf8, const Font* font, float fontSize);

// Width and height of the text block, lines split at '\n'.
Vec2 MeasureText(std::string_view utf8, const Font* font, float fontSize);
// Installs a measure (nullptr restores the approximate one).
void SetTextMeasure(TextMeasureFn fn);
Vec2 ApproximateTextMeasure(std::string_view utf8, const Font* font, float fontSize);
constexpr float kApproxLineHeight = 1.2f;

// UTF-8 helpers shared by the text widgets: decoding one code point (invalid bytes read as U+FFFD, one byte
// consumed), counting code points, and the byte length of the last code point.
char32_t DecodeUtf8(std::string_view s, size_t& i);
size_t CountCodePoints(std::string_view s);
size_t LastCodePointLength(std::string_view s);
bool IsWideCodePoint(char32_t c);

}  // namespace engine
