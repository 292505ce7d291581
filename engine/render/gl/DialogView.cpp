// Dialog layout and line wrapping.
#include "engine/render/gl/DialogView.h"

#include <algorithm>

#include "engine/render/gl/TextCache.h"

namespace engine::gl {

namespace {
// Length of the UTF-8 sequence that starts with c.
size_t Utf8Len(unsigned char c) { return c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1; }
}  // namespace

// Fills each line greedily, unit by unit, and measures the whole candidate line each time. Empty
// text gives one empty line, and so does each blank line in the text.
std::vector<std::string> WrapText(const std::string& text, int px, float maxWidth, TextCache& tc) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    std::string line;
    size_t i = 0;
    while (i < para.size()) {
      // The next unit: a word with its trailing space, or one CJK character.
      size_t j = i;
      unsigned char c = static_cast<unsigned char>(para[j]);
      if (c >= 0x80) {
        j += Utf8Len(c);
      } else {
        while (j < para.size() && para[j] != ' ' && static_cast<unsigned char>(para[j]) < 0x80) ++j;
        while (j < para.size() && para[j] == ' ') ++j;
      }
      if (j == i) j = i + 1;
      std::string unit = para.substr(i, j - i);
      // The test for an empty line lets a unit wider than maxWidth stand on a line of its own,
      // running over, instead of pushing out empty lines.
      if (!line.empty() && static_cast<float>(tc.Measure(line + unit, px).first) > maxWidth) {
        out.push_back(line);
        line.clear();
      }
      line += unit;
      i = j;
    }
    out.push_back(line);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return out;
}

DialogLayout LayoutDialog(const DialogContent& content, int screenW, int screenH, TextCache& text) {
  DialogLayout L;
  float w = static_cast<float>(screenW), h = static_cast<float>(screenH);
  // Sizes follow the shorter fit of a 9:16 shape: a 1920 x 1080 screen gives 607.5, a 1080 x 1920
  // one gives 1080.
  float unit = std::min(w, h * 0.5625f);
  L.titleSize = std::max(12, static_cast<int>(unit * 0.06f));
  L.messageSize = std::max(10, static_cast<int>(unit * 0.045f));
  L.buttonSize = L.messageSize;
  float panelW = unit * 0.84f;
  float pad = unit * 0.05f;
  L.lines = WrapText(content.message, L.messageSize, panelW - 2 * pad, text);
  float lineH = static_cast<float>(L.messageSize) * 1.35f;
  float buttonH = static_cast<float>(L.buttonSize) * 2.4f;
  float panelH = pad + static_cast<float>(L.titleSize) * 1.6f + lineH * static_cast<float>(L.lines.size()) + pad +
                 buttonH + pad;
  L.panel = {(w - panelW) / 2, (h - panelH) / 2, panelW, panelH};
  float top = L.panel.y + panelH;
  L.titleY = top - pad - static_cast<float>(L.titleSize) * 1.1f;
  float y = L.titleY - static_cast<float>(L.titleSize) * 0.5f - lineH;
  // The y values run downwards from the title, one for each entry of lines and in the same order.
  for (size_t i = 0; i < L.lines.size(); ++i, y -= lineH) L.lineY.push_back(y);
  // Content without buttons still gets one rectangle, which also keeps the division below from
  // dividing by zero.
  size_t n = std::max<size_t>(1, content.buttons.size());
  float gap = pad * 0.6f;
  // With unit 1000 the panel is 840, pad 50 and gap 30, so two buttons get (840 - 100 - 30) / 2 =
  // 355 each.
  float bw = (panelW - 2 * pad - gap * static_cast<float>(n - 1)) / static_cast<float>(n);
  for (size_t i = 0; i < n; ++i)
    L.buttons.push_back({L.panel.x + pad + static_cast<float>(i) * (bw + gap), L.panel.y + pad, bw, buttonH});
  return L;
}

}  // namespace engine::gl
