// KXV2, KXV3, KXVector and KX3DMath: the framework's named vector helpers over the engine's math. Angles are
// in degrees unless a name says radians; the suffix of each name says what it does.
#pragma once
#include <cstdint>
#include <string>

#include "engine/math/Math.h"
#include "engine/core/Time.h"

class KXV2 {
 public:
  using V = engine::Vec2;
  // "[x,y]" with three decimals each.
  static std::string ToString(V v);
  static bool Equals基本相等(V a, V b) { return V::Approximately(a, b); }
  static float Angle求夹角绝对值(V from, V to) { return V::Angle(from, to); }
  // The angle of v from the +X axis, -180 to 180: the unsigned angle, negated below the axis.
  static float Angle求和X轴夹角(V v);
  static V ClampMagnitude限制长度(V v, float maxLength) { return V::ClampMagnitude(v, maxLength); }
  static float Distance求距离(V a, V b) { return V::Distance(a, b); }
  static float Dot点乘得到夹角余弦值(V a, V b) { return V::Dot(a, b); }
  static V Lerp线性插值会钳制(V a, V b, float t) { return V::Lerp(a, b, t); }
  static V LerpUnclamped线性插值不钳制(V a, V b, float t) { return V::LerpUnclamped(a, b, t); }
  static V MoveTowards走向(V cur, V target, float maxDistanceDelta) { return V::MoveTowards(cur, target, maxDistanceDelta); }
  // The normal is normalised first, so any length will do.
  static V Reflect镜子反射(V inDirection, V inNormal) { return V::Reflect(inDirection, inNormal.Normalized()); }
  static V SmoothDamp平滑阻尼(V cur, V target, V& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    return V::SmoothDamp(cur, target, velocity, smoothTime, maxSpeed, deltaTime);
  }
  static V SmoothDamp平滑阻尼(V cur, V target, V& velocity, float smoothTime, float maxSpeed) {
    return SmoothDamp平滑阻尼(cur, target, velocity, smoothTime, maxSpeed, engine::Time::DeltaTime());
  }
  static V SmoothDamp平滑阻尼(V cur, V target, V& velocity, float smoothTime);
  static V Project投影垂足(V v, V onNormal) { return engine::Vec3::Project(v, onNormal).XY(); }
  // p turned about circleCenter by angle degrees, counter-clockwise for positive angles.
  static V RotateAround旋转(V circleCenter, V p, float angle);
  // The unit vector along v (zero for a zero vector); v itself is a copy and stays as it was.
  static V Normalize长度归一(V v) { return v.Normalized(); }
};

class KXV3 {
 public:
  using V = engine::Vec3;
  // "[x,y,z]" with three decimals each.
  static std::string ToString(V v);
  static bool Equals基本相等(V a, V b) { return V::Approximately(a, b); }
  static float Angle求夹角绝对值(V from, V to) { return V::Angle(from, to); }
  static V ClampMagnitude限制长度(V v, float maxLength) { return V::ClampMagnitude(v, maxLength); }
  static float Distance求距离(V a, V b) { return V::Distance(a, b); }
  static float Dot点乘得到夹角余弦值(V a, V b) { return V::Dot(a, b); }
  static V Lerp线性插值会钳制(V a, V b, float t) { return V::Lerp(a, b, t); }
  static V LerpUnclamped线性插值不钳制(V a, V b, float t) { return V::LerpUnclamped(a, b, t); }
  static V MoveTowards走向(V cur, V target, float maxDistanceDelta) { return V::MoveTowards(cur, target, maxDistanceDelta); }
  static V Reflect镜子反射(V inDirection, V inNormal) { return V::Reflect(inDirection, inNormal.Normalized()); }
  static V SmoothDamp平滑阻尼(V cur, V target, V& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    return V::SmoothDamp(cur, target, velocity, smoothTime, maxSpeed, deltaTime);
  }
  static V SmoothDamp平滑阻尼(V cur, V target, V& velocity, float smoothTime, float maxSpeed) {
    return SmoothDamp平滑阻尼(cur, target, velocity, smoothTime, maxSpeed, engine::Time::DeltaTime());
  }
  static V SmoothDamp平滑阻尼(V cur, V target, V& velocity, float smoothTime);
  static V Project投影垂足(V v, V onNormal) { return V::Project(v, onNormal); }
  // p turned by angle degrees about the axis through axisStart and axisEnd.
  static V RotateAround围绕轴旋转(V p, V axisStart, V axisEnd, float angle);
  static V RotateTowards旋转矢量到目标(V cur, V target, float maxRadiansDelta, float maxMagnitudeDelta) {
    return V::RotateTowards(cur, target, maxRadiansDelta, maxMagnitudeDelta);
  }
  static V Normalize长度归一(V v) { return v.Normalized(); }
};

// Components as 32-bit integers, truncated towards zero (saturating outside the integer range, 0 for NaN).
class KXVector {
 public:
  static std::int32_t Truncate(float f);
  static std::int32_t ix(engine::Vec2 v) { return Truncate(v.x); }
  static std::int32_t iy(engine::Vec2 v) { return Truncate(v.y); }
  static std::int32_t ix(engine::Vec3 v) { return Truncate(v.x); }
  static std::int32_t iy(engine::Vec3 v) { return Truncate(v.y); }
  static std::int32_t iz(engine::Vec3 v) { return Truncate(v.z); }
  static std::int32_t ix(engine::Vec4 v) { return Truncate(v.x); }
  static std::int32_t iy(engine::Vec4 v) { return Truncate(v.y); }
  static std::int32_t iz(engine::Vec4 v) { return Truncate(v.z); }
  static std::int32_t iw(engine::Vec4 v) { return Truncate(v.w); }
};

class KX3DMath {
 public:
  static constexpr float kDegToRad = 0.017453292f;
  // v1 turned towards v2 by at most angle degrees; its length stays.
  static engine::Vec3 RotateTowards旋转靠近不超过并且长度会变(engine::Vec3 v1, engine::Vec3 v2, float angle) {
    return engine::Vec3::RotateTowards(v1, v2, angle * kDegToRad, 0);
  }
  // v1 x v2 in the engine's left-handed axes.
  static engine::Vec3 GetNormal求法向量左手方向(engine::Vec3 v1, engine::Vec3 v2) { return engine::Vec3::Cross(v1, v2); }
  static float GetAngle求夹角(engine::Vec3 v1, engine::Vec3 v2) { return engine::Vec3::Angle(v1, v2); }
};
