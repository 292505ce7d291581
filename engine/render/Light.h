// Lights: a directional light shines along its object's forward axis with a colour and an intensity.
// Enabled lights on active objects are listed by the render world; the first is the scene's main light.
#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

class Light : public Behaviour {
 public:
  enum class Kind { Directional };
  Light() = default;
  Light(Color color, float intensity) : color_(color), intensity_(intensity) {}

  Kind GetKind() const { return Kind::Directional; }
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  float Intensity() const { return intensity_; }
  void SetIntensity(float i) { intensity_ = i < 0 ? 0 : i; }
  // The direction the light travels, from the object's rotation.
  Vec3 Direction() const { return Object() ? Object()->Forward() : Vec3::Forward(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderWorld;
  Color color_ = Color::White();
  float intensity_ = 1.f;
};

}  // namespace engine
