// Gradient: a colour ramp over 0..1 made of colour keys and alpha keys (up to eight of each), blended
// linearly between keys or held in fixed steps. Used by particle colour over lifetime and by trails.
// Keys live in fixed arrays so a gradient copies without touching the heap (effects re-colour themselves
// on every hit).
#pragma once
#include <array>
#include <initializer_list>

#include "engine/math/Math.h"

namespace engine {

struct GradientColorKey {
  Color color;  // alpha ignored; alpha comes from the alpha keys
  float time = 0;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

enum class GradientMode {
  Blend,  // linear between neighbouring keys
  Fixed,  // each key's value holds from the previous key's time up to its own
};

class Gradient {
 public:
  static constexpr int kMaxKeys = 8;

  // White and opaque everywhere.
  Gradient();
  Gradient(std::initializer_list<GradientColorKey> colors, std::initializer_list<GradientAlphaKey> alphas,
           GradientMode mode = GradientMode::Blend);
  // A plain two-colour ramp (alpha taken from the colours).
  static Gradient Between(Color from, Color to);

  // Keys are sorted by time and times clamped to 0..1; keys beyond the eighth are dropped with a warning.
  // An empty list leaves a single white (or opaque) key.
  void SetKeys(std::initializer_list<GradientColorKey> colors, std::initializer_list<GradientAlphaKey> alphas);
  void SetKeys(const GradientColorKey* colors, int colorCount, const GradientAlphaKey* alphas, int alphaCount);

  GradientMode Mode() const { return mode_; }
  void SetMode(GradientMode m) { mode_ = m; }
  int ColorKeyCount() const { return colorCount_; }
  int AlphaKeyCount() const { return alphaCount_; }
  const GradientColorKey& ColorKey(int i) const { return colors_[static_cast<size_t>(i)]; }
  const GradientAlphaKey& AlphaKey(int i) const { return alphas_[static_cast<size_t>(i)]; }

  // The colour at t (clamped to 0..1).
  Color Evaluate(float t) const;

  bool operator==(const Gradient& o) const;

 private:
  std::array<GradientColorKey, kMaxKeys> colors_{};
  std::array<GradientAlphaKey, kMaxKeys> alphas_{};
  int colorCount_ = 0;
  int alphaCount_ = 0;
  GradientMode mode_ = GradientMode::Blend;
};

}  // namespace engine
