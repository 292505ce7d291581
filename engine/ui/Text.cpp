// Text labels: preferred size and placement of the text block.
#include "engine/ui/Text.h"

#include "engine/ui/TextMetrics.h"

namespace engine {

// Sizes the text through MeasureText and places the block by turning the alignment into two
// fractions of the spare room.
Vec2 Text::PreferredSize() const { return MeasureText(text, font.get(), static_cast<float>(fontSize)); }

// Relies on the enum running row by row in threes: LowerCenter is 7, so 7 % 3 = 1 gives 0.5 here,
// and 7 / 3 = 2 gives 0 vertically.
float Text::HorizontalAlignment() const { return static_cast<float>(static_cast<int>(alignment) % 3) * 0.5f; }
float Text::VerticalAlignment() const { return 1.f - static_cast<float>(static_cast<int>(alignment) / 3) * 0.5f; }

Rect2 Text::TextBlockRect() const {
  UIRect* rect = Rect();
  Rect2 r = rect ? rect->LocalRect() : Rect2{};
  Vec2 s = PreferredSize();
  float h = HorizontalAlignment(), v = VerticalAlignment();
  return {r.x + (r.width - s.x) * h, r.y + (r.height - s.y) * v, s.x, s.y};
}

}  // namespace engine
