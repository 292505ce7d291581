// The easing curves. The exponential and elastic curves are pinned to exactly 0 and 1 at their ends so a tween
// lands on its target; Back overshoots by the conventional 1.70158.
#include "engine/anim/Ease.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Math.h"

namespace engine::easing {

namespace {
// Turns progress into eased progress with stateless functions; Evaluate clamps t and picks the
// function for an Ease value. The curves themselves do not clamp, so a direct caller must stay
// within [0, 1]. The Out form of a family is its In form turned round, 1 - In(1 - t), and the
// InOut form joins a half-size copy of each at t = 0.5. A new curve needs an entry in the
// enumeration, in Evaluate's switch and, at the same position, in Name's table.
constexpr float kBack = 1.70158f;
// InOutBack halves the height of each part, so it needs a larger constant to keep the overshoot
// near 0.1, the same as InBack.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticPeriod = 2.f * kPi / 3.f;
constexpr float kElasticInOutPeriod = 2.f * kPi / 4.5f;
}  // namespace

float Linear(float t) { return t; }
float InSine(float t) { return 1.f - std::cos(t * kPi * 0.5f); }
float OutSine(float t) { return std::sin(t * kPi * 0.5f); }
float InOutSine(float t) { return -(std::cos(kPi * t) - 1.f) * 0.5f; }
float InQuad(float t) { return t * t; }
float OutQuad(float t) { return 1.f - (1.f - t) * (1.f - t); }
// The factor is 2 to the power n - 1 for a curve of power n (2, 4, 8, 16 up to InOutQuint), which
// makes both halves give 0.5 at t = 0.5. Here t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float InOutQuad(float t) { return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t); }
float InCubic(float t) { return t * t * t; }
float OutCubic(float t) { float u = 1.f - t; return 1.f - u * u * u; }
float InOutCubic(float t) { float u = 1.f - t; return t < 0.5f ? 4.f * t * t * t : 1.f - 4.f * u * u * u; }
float InQuart(float t) { return t * t * t * t; }
float OutQuart(float t) { float u = 1.f - t; return 1.f - u * u * u * u; }
float InOutQuart(float t) { float u = 1.f - t; return t < 0.5f ? 8.f * t * t * t * t : 1.f - 8.f * u * u * u * u; }
float InQuint(float t) { return t * t * t * t * t; }
float OutQuint(float t) { float u = 1.f - t; return 1.f - u * u * u * u * u; }
float InOutQuint(float t) {
  float u = 1.f - t;
  return t < 0.5f ? 16.f * t * t * t * t * t : 1.f - 16.f * u * u * u * u * u;
}
// Without the pin the curve would start at 2^-10, about 0.001, instead of 0.
float InExpo(float t) { return t <= 0.f ? 0.f : std::pow(2.f, 10.f * t - 10.f); }
float OutExpo(float t) { return t >= 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t); }
float InOutExpo(float t) {
  if (t <= 0.f) return 0.f;
  if (t >= 1.f) return 1.f;
  return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) * 0.5f : (2.f - std::pow(2.f, -20.f * t + 10.f)) * 0.5f;
}
// The max keeps a t slightly above 1 from producing the square root of a negative number, which is
// NaN.
float InCirc(float t) { return 1.f - std::sqrt(std::max(0.f, 1.f - t * t)); }
float OutCirc(float t) { return std::sqrt(std::max(0.f, 1.f - (t - 1.f) * (t - 1.f))); }
float InOutCirc(float t) {
  return t < 0.5f ? (1.f - std::sqrt(std::max(0.f, 1.f - 4.f * t * t))) * 0.5f
                  : (std::sqrt(std::max(0.f, 1.f - (-2.f * t + 2.f) * (-2.f * t + 2.f))) + 1.f) * 0.5f;
}
// Dips to about -0.1 near t = 0.42 before rising, so the driven value first moves away from its
// target.
float InBack(float t) { return (kBack + 1.f) * t * t * t - kBack * t * t; }
float OutBack(float t) {
  float u = t - 1.f;
  return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
}
float InOutBack(float t) {
  if (t < 0.5f) return (4.f * t * t * ((kBackInOut + 1.f) * 2.f * t - kBackInOut)) * 0.5f;
  float u = 2.f * t - 2.f;
  return (u * u * ((kBackInOut + 1.f) * u + kBackInOut) + 2.f) * 0.5f;
}
float InElastic(float t) {
  if (t <= 0.f) return 0.f;
  if (t >= 1.f) return 1.f;
  // The sine has a period of 3 in units of 10t, and 0.75 is a quarter of it. At t = 1 the sine is
  // therefore -1 and the curve reaches 1 without a jump to the pinned value.
  return -std::pow(2.f, 10.f * t - 10.f) * std::sin((t * 10.f - 10.75f) * kElasticPeriod);
}
float OutElastic(float t) {
  if (t <= 0.f) return 0.f;
  if (t >= 1.f) return 1.f;
  return std::pow(2.f, -10.f * t) * std::sin((t * 10.f - 0.75f) * kElasticPeriod) + 1.f;
}
float InOutElastic(float t) {
  if (t <= 0.f) return 0.f;
  if (t >= 1.f) return 1.f;
  // At t = 0.5 the argument is -1.125, a quarter of the 4.5 period, so s is -1 and both halves
  // meet at 0.5.
  float s = std::sin((20.f * t - 11.125f) * kElasticInOutPeriod);
  return t < 0.5f ? -(std::pow(2.f, 20.f * t - 10.f) * s) * 0.5f : std::pow(2.f, -20.f * t + 10.f) * s * 0.5f + 1.f;
}
float OutBounce(float t) {
  // Four arcs of the same parabola. n is d squared, so the first arc reaches 1 at t = 1/d; each
  // later arc is centred by shifting t and raised so that it touches 1 at both its edges. The
  // added constants are the low points of the bounces.
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.f / d) return n * t * t;
  if (t < 2.f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
float InBounce(float t) { return 1.f - OutBounce(1.f - t); }
float InOutBounce(float t) {
  return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) * 0.5f : (1.f + OutBounce(2.f * t - 1.f)) * 0.5f;
}

float Evaluate(Ease e, float t) {
  t = std::clamp(t, 0.f, 1.f);
  switch (e) {
    case Ease::Linear: return Linear(t);
    case Ease::InSine: return InSine(t);
    case Ease::OutSine: return OutSine(t);
    case Ease::InOutSine: return InOutSine(t);
    case Ease::InQuad: return InQuad(t);
    case Ease::OutQuad: return OutQuad(t);
    case Ease::InOutQuad: return InOutQuad(t);
    case Ease::InCubic: return InCubic(t);
    case Ease::OutCubic: return OutCubic(t);
    case Ease::InOutCubic: return InOutCubic(t);
    case Ease::InQuart: return InQuart(t);
    case Ease::OutQuart: return OutQuart(t);
    case Ease::InOutQuart: return InOutQuart(t);
    case Ease::InQuint: return InQuint(t);
    case Ease::OutQuint: return OutQuint(t);
    case Ease::InOutQuint: return InOutQuint(t);
    case Ease::InExpo: return InExpo(t);
    case Ease::OutExpo: return OutExpo(t);
    case Ease::InOutExpo: return InOutExpo(t);
    case Ease::InCirc: return InCirc(t);
    case Ease::OutCirc: return OutCirc(t);
    case Ease::InOutCirc: return InOutCirc(t);
    case Ease::InBack: return InBack(t);
    case Ease::OutBack: return OutBack(t);
    case Ease::InOutBack: return InOutBack(t);
    case Ease::InElastic: return InElastic(t);
    case Ease::OutElastic: return OutElastic(t);
    case Ease::InOutElastic: return InOutElastic(t);
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOutBounce(t);
  }
  // Reached only for a value outside the enumeration, which then behaves as Linear.
  return t;
}

const char* Name(Ease e) {
  // Indexed by the enumerator's value, so the order must match Ease exactly.
  static const char* const kNames[] = {
      "Linear",    "InSine",     "OutSine",      "InOutSine",  "InQuad",    "OutQuad",     "InOutQuad",
      "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",    "OutQuart",  "InOutQuart",  "InQuint",
      "OutQuint",  "InOutQuint", "InExpo",       "OutExpo",    "InOutExpo", "InCirc",      "OutCirc",
      "InOutCirc", "InBack",     "OutBack",      "InOutBack",  "InElastic", "OutElastic",  "InOutElastic",
      "InBounce",  "OutBounce",  "InOutBounce"};
  // The unsigned cast turns a negative value into a huge one, so a single comparison rejects both
  // ends.
  auto i = static_cast<unsigned>(e);
  return i < sizeof(kNames) / sizeof(kNames[0]) ? kNames[i] : "Unknown";
}

}  // namespace engine::easing
