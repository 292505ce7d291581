// Vectors, quaternions, colours and the small numeric helpers the engine and game share.
// Rotations follow the left-handed, y-up convention the game's data was written for: Euler angles in
// degrees, applied in the order z, then x, then y.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;
constexpr float kEpsilon = 1.17549435e-38f;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  float SqrLength() const { return x * x + y * y; }
  Vec2 Normalized() const { float l = Length(); return l > 1e-5f ? *this / l : Vec2{}; }
  static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  static Vec2 Lerp(Vec2 a, Vec2 b, float t) { t = std::clamp(t, 0.f, 1.f); return a + (b - a) * t; }
  static Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
  static Vec2 MoveTowards(Vec2 cur, Vec2 target, float maxDelta);
  // Unsigned angle in degrees, 0 to 180 (0 when either vector has no length).
  static float Angle(Vec2 a, Vec2 b);
  // The angle from `from` to `to` in degrees, positive counter-clockwise, -180 to 180.
  static float SignedAngle(Vec2 from, Vec2 to);
  static Vec2 ClampMagnitude(Vec2 v, float maxLength);
  // Reflection at the line whose normal is `normal` (taken as given: pass a unit normal).
  static Vec2 Reflect(Vec2 dir, Vec2 normal) { return dir - normal * (2.f * Dot(dir, normal)); }
  // Equal within 1e-5 in distance: for positions that went through arithmetic.
  static bool Approximately(Vec2 a, Vec2 b) { return (a - b).SqrLength() < 1e-10f; }
  // Critically damped smoothing towards target; see mathf::SmoothDamp.
  static Vec2 SmoothDamp(Vec2 cur, Vec2 target, Vec2& velocity, float smoothTime, float maxSpeed, float dt);
  static constexpr Vec2 Zero() { return {0, 0}; }
  static constexpr Vec2 One() { return {1, 1}; }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 XY() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  float SqrLength() const { return x * x + y * y + z * z; }
  Vec3 Normalized() const { float l = Length(); return l > 1e-5f ? *this / l : Vec3{}; }
  static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
  static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  static Vec3 Lerp(Vec3 a, Vec3 b, float t) { t = std::clamp(t, 0.f, 1.f); return a + (b - a) * t; }
  static Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static Vec3 MoveTowards(Vec3 cur, Vec3 target, float maxDelta);
  // Unsigned angle in degrees, 0 to 180 (0 when either vector has no length).
  static float Angle(Vec3 a, Vec3 b);
  // The angle from `from` to `to` in degrees, signed by which side of the plane through them `axis` lies on.
  static float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
  static Vec3 ClampMagnitude(Vec3 v, float maxLength);
  // Reflection at the plane whose normal is `normal` (taken as given: pass a unit normal).
  static Vec3 Reflect(Vec3 dir, Vec3 normal) { return dir - normal * (2.f * Dot(dir, normal)); }
  // The part of v along onNormal (zero when onNormal has no length).
  static Vec3 Project(Vec3 v, Vec3 onNormal);
  // Turns `cur` towards `target` by at most maxRadians and changes its length towards the target's by at
  // most maxMagnitudeDelta. Opposite vectors turn about some axis square to them.
  static Vec3 RotateTowards(Vec3 cur, Vec3 target, float maxRadians, float maxMagnitudeDelta);
  static bool Approximately(Vec3 a, Vec3 b) { return (a - b).SqrLength() < 1e-10f; }
  static Vec3 SmoothDamp(Vec3 cur, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed, float dt);
  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Down() { return {0, -1, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Back() { return {0, 0, -1}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Left() { return {-1, 0, 0}; }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vec4&) const = default;
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat Identity() { return {0, 0, 0, 1}; }
  // Euler angles in degrees, applied z, x, y.
  static Quat Euler(float xDeg, float yDeg, float zDeg);
  static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
  static Quat AngleAxis(float deg, Vec3 axis);
  static Quat Slerp(Quat a, Quat b, float t);
  static Quat Lerp(Quat a, Quat b, float t);
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
  static float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static float Angle(Quat a, Quat b);
  Quat Inverse() const { return {-x, -y, -z, w}; }
  Quat Normalized() const;
  // Euler angles in degrees, each in [0, 360).
  Vec3 EulerAngles() const;
  Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vec3 operator*(Vec3 v) const;
  constexpr bool operator==(const Quat&) const = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color RGB8(int r, int g, int b, int a = 255) {
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
  }
  static Color Lerp(Color a, Color b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  Color WithAlpha(float na) const { return {r, g, b, na}; }
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
};

// Column-major 4x4 matrix for placing objects in the world.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  static Mat4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
  static Mat4 Orthographic(float halfHeight, float aspect, float zNear, float zFar);
  Mat4 operator*(const Mat4& o) const;
  Vec3 MultiplyPoint(Vec3 p) const;
  Vec3 MultiplyVector(Vec3 v) const;
  Mat4 Inverse() const;
};

// The products every transform update and layout pass runs, kept inline.
inline Quat Quat::Normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  if (l < 1e-12f) return Identity();
  return {x / l, y / l, z / l, w / l};
}

inline Vec3 Quat::operator*(Vec3 v) const {
  Vec3 u{x, y, z};
  Vec3 t = Vec3::Cross(u, v) * 2.f;
  return v + t * w + Vec3::Cross(u, t);
}

inline Mat4 Mat4::TRS(Vec3 t, Quat r, Vec3 s) {
  Mat4 o;
  float x = r.x, y = r.y, z = r.z, w = r.w;
  float xx = x * x, yy = y * y, zz = z * z, xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y, wz = w * z;
  o.m[0] = (1 - 2 * (yy + zz)) * s.x; o.m[1] = 2 * (xy + wz) * s.x; o.m[2] = 2 * (xz - wy) * s.x; o.m[3] = 0;
  o.m[4] = 2 * (xy - wz) * s.y; o.m[5] = (1 - 2 * (xx + zz)) * s.y; o.m[6] = 2 * (yz + wx) * s.y; o.m[7] = 0;
  o.m[8] = 2 * (xz + wy) * s.z; o.m[9] = 2 * (yz - wx) * s.z; o.m[10] = (1 - 2 * (xx + yy)) * s.z; o.m[11] = 0;
  o.m[12] = t.x; o.m[13] = t.y; o.m[14] = t.z; o.m[15] = 1;
  return o;
}

// A whole column at a time: each element still sums its four products in order onto zero, as the plain loop
// over rows and columns would, so the result is the same to the bit.
inline Mat4 Mat4::operator*(const Mat4& b) const {
  typedef float Col __attribute__((vector_size(16)));
  Col a[4];
  std::memcpy(a, m, sizeof a);
  Mat4 o;
  for (int c = 0; c < 4; ++c) {
    Col s = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) s += a[k] * b.m[c * 4 + k];
    std::memcpy(o.m + c * 4, &s, sizeof s);
  }
  return o;
}

inline Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  // Four rows at once, each summed left to right as written out: x = m0 px + m4 py + m8 pz + m12, and so on.
  typedef float Col __attribute__((vector_size(16)));
  Col a[4];
  std::memcpy(a, m, sizeof a);
  const Col v = a[0] * p.x + a[1] * p.y + a[2] * p.z + a[3];
  const float x = v[0], y = v[1], z = v[2], w = v[3];
  if (w != 0 && w != 1) return {x / w, y / w, z / w};
  return {x, y, z};
}

inline Vec3 Mat4::MultiplyVector(Vec3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

namespace mathf {
inline float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.f; }
inline float MoveTowards(float cur, float target, float maxDelta) {
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}
// Wraps an angle in degrees into [-180, 180].
inline float WrapAngle(float deg) {
  deg = std::fmod(deg, 360.f);
  if (deg > 180.f) deg -= 360.f;
  if (deg < -180.f) deg += 360.f;
  return deg;
}
inline float DeltaAngle(float cur, float target) { return WrapAngle(target - cur); }
// A critically damped spring from current towards target that reaches it in about smoothTime seconds, never
// faster than maxSpeed, and never overshoots. `velocity` is carried from call to call.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8 * kEpsilon);
}
inline float PingPong(float t, float len) {
  if (len <= 0) return 0;
  float m = std::fmod(std::fabs(t), len * 2);
  return len - std::fabs(m - len);
}
inline float Repeat(float t, float len) { return len > 0 ? t - std::floor(t / len) * len : 0; }
}  // namespace mathf

}  // namespace engine
