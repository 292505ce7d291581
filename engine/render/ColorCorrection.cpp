// Colour correction: the saturation setting and the colour mix.
#include "engine/render/ColorCorrection.h"

#include <string>

#include "engine/log/Log.h"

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
  // Weighted this way the ends are exact: 1 returns the colour itself, 0 the grey.
  const float y = Luma(c) * (1.f - s);
  return {c.r * s + y, c.g * s + y, c.b * s + y, c.a};
}

}  // namespace engine
