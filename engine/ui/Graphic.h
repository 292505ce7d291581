// Graphics: the drawable widgets (images and text labels). Each has a colour that tweens and animation tracks
// drive through Tintable, and a switch saying whether it catches the pointer. The geometry a renderer draws
// is expressed in the rectangle's own space (origin at the pivot), with texture coordinates 0..1 across the
// sprite's rectangle.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/resources/Assets.h"
#include "engine/ui/UIRect.h"

namespace engine {

struct UIVertex {
  Vec2 position;
  Vec2 uv;
};

struct UIMesh {
  std::vector<UIVertex> vertices;
  std::vector<std::uint16_t> indices;  // triangles
  void Clear() {
    vertices.clear();
    indices.clear();
  }
};

class Graphic : public Behaviour, public Tintable {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
  UIRect* Rect() const { return Object() ? Object()->GetBehaviour<UIRect>() : nullptr; }
  // Whether a point given in the rectangle's normalised space (0..1 across each side) is drawn.
  virtual bool IsDrawnAt(Vec2 /*normalized*/) const { return true; }
};

}  // namespace engine
