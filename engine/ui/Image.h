// Images: a sprite drawn over the rectangle, tinted by the colour. A filled image shows only part of itself:
// horizontally or vertically from one edge, or radially around its centre, by its fill amount (0..1). The
// fill test and the visible geometry work in the rectangle's normalised space, so they hold at any size.
// A sliced image draws its sprite's frame (Sprite::slice) at a fixed size in canvas units and stretches only
// the sides and the middle, so rounded corners stay round and sharp on a card of any size or shape; a
// sprite without a frame draws as a simple image. A sliced image also shows only part of itself when its fill
// amount is below one and its fill method is horizontal or vertical (a progress bar with rounded ends); radial
// fills are for filled images.
#pragma once
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Filled, Sliced };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Fill origins by method: horizontal Left 0 / Right 1, vertical Bottom 0 / Top 1,
// radial Bottom 0 / Right 1 / Top 2 / Left 3.
enum class FillOriginHorizontal { Left = 0, Right = 1 };
enum class FillOriginVertical { Bottom = 0, Top = 1 };
enum class FillOrigin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image : public Graphic {
 public:
  SpriteRef sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;

  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float f);
  void SetFillOrigin(FillOriginHorizontal o) { fillOrigin = static_cast<int>(o); }
  void SetFillOrigin(FillOriginVertical o) { fillOrigin = static_cast<int>(o); }
  void SetFillOrigin(FillOrigin360 o) { fillOrigin = static_cast<int>(o); }
  // Resizes the rectangle to the sprite's size in pixels.
  void SetNativeSize();

  bool IsDrawnAt(Vec2 normalized) const override;
  // The visible region, as triangles over the rectangle.
  void BuildGeometry(UIMesh& out) const;

 private:
  void BuildSliced(UIMesh& out, const Rect2& r) const;

  float fillAmount_ = 1;
};

}  // namespace engine
