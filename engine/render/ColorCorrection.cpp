// Colour correction: the saturation setting and the colour mix.
#include "engine/render/ColorCorrection.h"

#include <string>

#include "engine/Log.h"

namespace engine {

void ColorCorrection::SetSaturation(float s) {
  if (!std::isfinite(s)) {
    Log::Warning("ColorCorrection: saturation " + std::to_string(s) + " ignored");
    return;
  }
  saturation_ = mathf::Clamp01(s);
}

Color ColorCorrection::Apply(Color c, float saturation) {
  float s = std::isfinite(saturation) ? mathf::Clamp01(saturation) : 1.f;
  float y = Luma(c);
  return {y + (c.r - y) * s, y + (c.g - y) * s, y + (c.b - y) * s, c.a};
}

}  // namespace engine
