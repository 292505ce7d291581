// The vector helpers that add logic of their own: text forms, the angle from the X axis, turning about a
// centre or an axis, and integer components.
#include "framework/core/KXVector.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {
constexpr float kDegToRad = 0.017453292f;

std::string Fixed3(float f) {
  char buf[64];
  // 64 bytes are enough for the largest float, which prints as 39 digits, a point, three decimals
  // and a sign.
  std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(f));
  return buf;
}
}  // namespace

std::string KXV2::ToString(V v) { return "[" + Fixed3(v.x) + "," + Fixed3(v.y) + "]"; }

std::string KXV3::ToString(V v) { return "[" + Fixed3(v.x) + "," + Fixed3(v.y) + "," + Fixed3(v.z) + "]"; }

float KXV2::Angle求和X轴夹角(V v) {
  float a = V::Angle({1, 0}, v);
  // A zero y is not negated, so (-1,0) gives 180 rather than -180.
  return v.y < 0 ? -a : a;
}

KXV2::V KXV2::SmoothDamp平滑阻尼(V cur, V target, V& velocity, float smoothTime) {
  return SmoothDamp平滑阻尼(cur, target, velocity, smoothTime, std::numeric_limits<float>::infinity());
}

KXV3::V KXV3::SmoothDamp平滑阻尼(V cur, V target, V& velocity, float smoothTime) {
  return SmoothDamp平滑阻尼(cur, target, velocity, smoothTime, std::numeric_limits<float>::infinity());
}

KXV2::V KXV2::RotateAround旋转(V circleCenter, V p, float angle) {
  // A point at the centre has no direction to turn from.
  if (Equals基本相等(p, circleCenter)) return p;
  V v = p - circleCenter;
  // Works in polar form: the present angle plus the turn, at the unchanged distance. With centre
  // (1,1), p (2,1) and 90 degrees, v is (1,0) and the result is (1,2).
  float a = (Angle求和X轴夹角(v) + angle) * kDegToRad;
  return circleCenter + V{std::cos(a), std::sin(a)} * v.Length();
}

KXV3::V KXV3::RotateAround围绕轴旋转(V p, V axisStart, V axisEnd, float angle) {
  return axisStart + engine::Quat::AngleAxis(angle, axisEnd - axisStart) * (p - axisStart);
}

std::int32_t KXVector::Truncate(float f) {
  if (std::isnan(f)) return 0;
  // Casting a float outside the integer range is undefined, so both ends are handled first. As a
  // float this limit rounds up to 2147483648; the largest value that reaches the cast is
  // 2147483520.
  if (f >= 2147483647.f) return std::numeric_limits<std::int32_t>::max();
  if (f <= -2147483648.f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(f);
}
