// Text labels: a string drawn in a font at a size, aligned at one of nine places of the rectangle and tinted
// by the colour. Labels do not catch the pointer unless asked. Sizes come from MeasureText, so they are
// approximate when no font renderer is installed.
#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                           LowerCenter, LowerRight };

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  explicit Text(std::string t) : text(std::move(t)) { raycastTarget = false; }

  std::string text;
  FontRef font;
  int fontSize = 14;
  TextAlignment alignment = TextAlignment::UpperLeft;

  // The size the text needs, and where its block sits in the rectangle's own space for the alignment.
  Vec2 PreferredSize() const;
  float PreferredWidth() const { return PreferredSize().x; }
  float PreferredHeight() const { return PreferredSize().y; }
  Rect2 TextBlockRect() const;
  // 0 left, 0.5 centre, 1 right: how each line sits within the block.
  float HorizontalAlignment() const;
  float VerticalAlignment() const;  // 0 bottom, 0.5 middle, 1 top
};

}  // namespace engine
