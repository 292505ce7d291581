// How the OpenGL renderer shows the engine's dialogs: a dimmed screen, a rounded panel with the title, the
// message wrapped to the panel and one or two buttons. The same layout serves drawing and pointer answers.
#pragma once
#include <string>
#include <vector>

#include "engine/dialog/Dialogs.h"

namespace engine::gl {

class TextCache;

struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;  // bottom-left origin
  bool Contains(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

struct DialogLayout {
  PixelRect panel;
  float titleY = 0;
  int titleSize = 0, messageSize = 0, buttonSize = 0;
  std::vector<std::string> lines;
  std::vector<float> lineY;
  std::vector<PixelRect> buttons;
};

DialogLayout LayoutDialog(const DialogContent& content, int screenW, int screenH, TextCache& text);
// Splits text into lines no wider than maxWidth (by words, or by characters for text without spaces).
std::vector<std::string> WrapText(const std::string& text, int pixelSize, float maxWidth, TextCache& tc);

}  // namespace engine::gl
