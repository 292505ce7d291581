// The approximate text measure and the UTF-8 helpers.
#include "engine/ui/TextMetrics.h"

namespace engine {

namespace {
// Measures text through a replaceable function, falling back to an estimate built from character
// widths and a line count. The estimate, like the counting helpers, walks the string with
// DecodeUtf8, which moves the index forward on every call, so broken input cannot stall a loop.
// This pointer is shared by the whole program.
TextMeasureFn gMeasure = nullptr;
}

// The index must be below the string's size on entry, as the first byte is read unchecked.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
    ++i;
    return 0xFFFD;
  }
  // Keeps the lead byte's payload bits; each further byte adds six. For C3 A9, 3 shifted by six
  // plus 0x29 gives 0xE9.
  char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  for (int k = 1; k < len; ++k) {
    auto cb = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((cb & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (cb & 0x3F);
  }
  i += static_cast<size_t>(len);
  return c;
}

size_t CountCodePoints(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size();) {
    DecodeUtf8(s, i);
    ++n;
  }
  return n;
}

size_t LastCodePointLength(std::string_view s) {
  if (s.empty()) return 0;
  size_t i = s.size() - 1;
  // Steps back over continuation bytes, but looks at no more than the last four bytes, the longest
  // sequence.
  size_t stop = s.size() >= 4 ? s.size() - 4 : 0;
  while (i > stop && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  size_t j = i;
  DecodeUtf8(s, j);
  return j == s.size() ? s.size() - i : 1;  // a broken sequence goes one byte at a time
}

bool IsWideCodePoint(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

Vec2 ApproximateTextMeasure(std::string_view s, const Font*, float size) {
  if (s.empty()) return {0, 0};
  float widest = 0, line = 0;
  int lines = 1;
  for (size_t i = 0; i < s.size();) {
    char32_t c = DecodeUtf8(s, i);
    if (c == '\n') {
      widest = std::max(widest, line);
      line = 0;
      ++lines;
      continue;
    }
    // Has no width, so "\r\n" measures like "\n".
    if (c == '\r') continue;
    line += (IsWideCodePoint(c) ? 1.0f : 0.55f) * size;
  }
  widest = std::max(widest, line);
  // A trailing newline counts as a further line: "ab\n" at size 10 measures 11 by 24.
  return {widest, static_cast<float>(lines) * size * kApproxLineHeight};
}

Vec2 MeasureText(std::string_view s, const Font* font, float size) {
  return gMeasure ? gMeasure(s, font, size) : ApproximateTextMeasure(s, font, size);
}

void SetTextMeasure(TextMeasureFn fn) { gMeasure = fn; }

}  // namespace engine
