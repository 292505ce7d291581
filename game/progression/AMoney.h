// AMoney: sits on the coin counter's icon (with a 2D trigger). Each arriving coin sprite (tag "JinBi") plays the
// coin sound when sound is on, makes the icon pulse and is destroyed; other contacts are ignored.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

class AMoney : public engine::Behaviour {
 public:
  static constexpr float kPulseScale = 2.5f;
  static constexpr float kPulseSeconds = 0.3f;

  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  engine::Vec3 mBaseScale{1, 1, 1};
};
