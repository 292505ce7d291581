// Stand-ins for interface widgets in animation tests: a behaviour with a colour and one with an anchored
// position, reached by tweens and tracks only through their interfaces.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/resources/Assets.h"

namespace anim_test {

class TintProbe : public engine::Behaviour, public engine::Tintable {
 public:
  engine::Color colour = engine::Color::White();
  engine::Color GetColor() const override { return colour; }
  void SetColor(engine::Color c) override { colour = c; }
};

class AnchorProbe : public engine::Behaviour, public engine::AnchoredTarget {
 public:
  engine::Vec2 pos{};
  engine::Vec2 GetAnchoredPosition() const override { return pos; }
  void SetAnchoredPosition(engine::Vec2 p) override { pos = p; }
};

}  // namespace anim_test
