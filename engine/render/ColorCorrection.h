// The colour-correction image effect on a camera: a saturation from 0 (grey) to 1 (unchanged). The renderer
// and tests share Apply(), which mixes each colour with its Rec.601 luma.
#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

class ColorCorrection : public Behaviour {
 public:
  ColorCorrection() = default;
  explicit ColorCorrection(float saturation) { SetSaturation(saturation); }

  float Saturation() const { return saturation_; }
  // Kept within 0..1; a value that is not a number is ignored.
  void SetSaturation(float s);

  static float Luma(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
  // Mixes the colour with its grey of equal luma: 0 gives the grey, 1 the colour; alpha is kept.
  static Color Apply(Color c, float saturation);

 private:
  float saturation_ = 1.f;
};

}  // namespace engine
