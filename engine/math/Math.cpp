// Quaternion, vector and matrix arithmetic for the engine's transforms and cameras.
#include "engine/math/Math.h"

namespace engine {

// Computes movement, smoothing, angles, rotations and camera matrices as plain functions of their
// arguments. The only state carried between calls is the velocity that the SmoothDamp functions
// update for their caller. Several Vec2 functions widen to Vec3 and share its code. Inputs without
// a direction, such as zero vectors, mostly get a fixed fallback result before a division can go
// wrong. Euler and EulerAngles are a pair and must keep the same rotation order.
Vec3 Vec3::MoveTowards(Vec3 cur, Vec3 target, float maxDelta) {
  Vec3 d = target - cur;
  float len = d.Length();
  if (len <= maxDelta || len == 0) return target;
  return cur + d / len * maxDelta;
}

namespace {
// The decay of a critically damped spring over x = omega * dt, by its Taylor polynomial.
float DampDecay(float x) { return 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x); }
}  // namespace

float mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
  // The floor keeps omega finite when smoothTime is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float decay = DampDecay(omega * dt);
  // The clamp below may pull target nearer, so the real destination is kept for the overshoot
  // test.
  const float goal = target;
  float change = current - target;
  const float maxChange = maxSpeed * smoothTime;
  // Limits speed by limiting the distance the spring sees. From 0 to 10 with smoothTime 1 and
  // maxSpeed 2, change goes from -10 to -2 and target becomes 2.
  if (std::fabs(change) > maxChange) {
    change = std::copysign(maxChange, change);
    target = current - change;
  }
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // True when out has passed the goal from either side. Clearing velocity stops the next call from
  // carrying on beyond it.
  if ((goal - current > 0) == (out > goal)) {
    out = goal;
    velocity = 0;
  }
  return out;
}

// z starts at zero in every input and stays zero. The velocity is worked on in a local copy, so it
// has to be written back.
Vec2 Vec2::SmoothDamp(Vec2 cur, Vec2 target, Vec2& velocity, float smoothTime, float maxSpeed, float dt) {
  Vec3 v = velocity;
  Vec3 out = Vec3::SmoothDamp(cur, target, v, smoothTime, maxSpeed, dt);
  velocity = v.XY();
  return out.XY();
}

Vec3 Vec3::SmoothDamp(Vec3 cur, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float decay = DampDecay(omega * dt);
  const Vec3 goal = target;
  Vec3 change = cur - target;
  const float maxChange = maxSpeed * smoothTime;
  const float len = change.Length();
  // Clamps the length of the whole vector rather than each axis, so the direction of travel is
  // kept.
  if (len > maxChange) {
    change = change / len * maxChange;
    target = cur - change;
  }
  const Vec3 temp = (velocity + change * omega) * dt;
  velocity = (velocity - temp * omega) * decay;
  Vec3 out = target + (change + temp) * decay;
  // Past the goal: stop on it.
  if (Dot(goal - cur, out - goal) > 0) {
    out = goal;
    velocity = {};
  }
  return out;
}

Vec2 Vec2::MoveTowards(Vec2 cur, Vec2 target, float maxDelta) {
  Vec2 d = target - cur;
  float len = d.Length();
  // The zero test matters only for a negative maxDelta, which moves away from target; with no
  // distance there is no direction to divide out.
  if (len <= maxDelta || len == 0) return target;
  return cur + d / len * maxDelta;
}

float Vec2::Angle(Vec2 a, Vec2 b) { return Vec3::Angle(a, b); }

float Vec2::SignedAngle(Vec2 from, Vec2 to) {
  float a = Angle(from, to);
  // The sign comes from the z part of the cross product: from (1, 0) to (0, -1) it is -1, giving
  // -90.
  return from.x * to.y - from.y * to.x < 0 ? -a : a;
}

Vec2 Vec2::ClampMagnitude(Vec2 v, float maxLength) {
  float sq = v.SqrLength();
  // Comparing squares saves a square root for vectors already short enough. (3, 4) with a limit of
  // 2.5 has 25 > 6.25 and becomes (1.5, 2).
  if (sq <= maxLength * maxLength) return v;
  return v / std::sqrt(sq) * maxLength;
}

Vec3 Vec3::ClampMagnitude(Vec3 v, float maxLength) {
  float sq = v.SqrLength();
  if (sq <= maxLength * maxLength) return v;
  return v / std::sqrt(sq) * maxLength;
}

Vec3 Vec3::Project(Vec3 v, Vec3 onNormal) {
  float sq = onNormal.SqrLength();
  if (sq < 1e-15f) return {};
  // Dividing by the squared length means onNormal need not be a unit vector: (2, 3, 0) onto (0, 2,
  // 0) gives 6 / 4 = 1.5 and so (0, 3, 0).
  return onNormal * (Dot(v, onNormal) / sq);
}

float Vec3::SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  float a = Angle(from, to);
  // The axis decides only the sign, not the size: Right to Up is +90 about Forward and -90 about
  // Back.
  return Dot(axis, Cross(from, to)) < 0 ? -a : a;
}

Vec3 Vec3::RotateTowards(Vec3 cur, Vec3 target, float maxRadians, float maxMagnitudeDelta) {
  const float lenA = cur.Length(), lenB = target.Length();
  // A vector this short has no usable direction to turn, so the move is a straight line.
  if (lenA < 1e-6f || lenB < 1e-6f) return MoveTowards(cur, target, maxMagnitudeDelta);
  const Vec3 a = cur / lenA, b = target / lenB;
  // Rounding can push the dot product of unit vectors just past 1, where acos would return NaN.
  const float angle = std::acos(std::clamp(Dot(a, b), -1.f, 1.f));
  const float len = mathf::MoveTowards(lenA, lenB, maxMagnitudeDelta);
  if (angle <= maxRadians || angle < 1e-6f) return b * len;
  Vec3 axis = Cross(a, b);
  // Tiny angles have already returned, so a vanishing cross product here means the vectors are
  // nearly opposite.
  if (axis.SqrLength() < 1e-12f) {
    // Opposite: any axis square to a will do; take the one furthest from lying along a.
    axis = Cross(a, std::fabs(a.x) < 0.9f ? Right() : Up());
  }
  axis = axis.Normalized();
  const float c = std::cos(maxRadians), s = std::sin(maxRadians);
  // Rodrigues' rotation of a about the unit axis (a is square to it).
  const Vec3 dir = a * c + Cross(axis, a) * s;
  // Normalizing removes rounding error, so the result has exactly the length chosen above, to
  // float precision.
  return dir.Normalized() * len;
}

float Vec3::Angle(Vec3 a, Vec3 b) {
  // One square root gives the product of both lengths. Two vectors of length 1e-8 give 1e-16 and
  // count as having no angle.
  float denom = std::sqrt(a.SqrLength() * b.SqrLength());
  if (denom < 1e-15f) return 0;
  return std::acos(std::clamp(Dot(a, b) / denom, -1.f, 1.f)) * kRad2Deg;
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  float hx = xDeg * kDeg2Rad * 0.5f, hy = yDeg * kDeg2Rad * 0.5f, hz = zDeg * kDeg2Rad * 0.5f;
  Quat qx{std::sin(hx), 0, 0, std::cos(hx)};
  Quat qy{0, std::sin(hy), 0, std::cos(hy)};
  Quat qz{0, 0, std::sin(hz), std::cos(hz)};
  // The rightmost factor acts first, so this order is z, x, y. Changing it breaks EulerAngles,
  // which solves for this product.
  return qy * qx * qz;
}

Quat Quat::AngleAxis(float deg, Vec3 axis) {
  Vec3 n = axis.Normalized();
  // A quaternion stores half the angle: 90 degrees about Up gives (0, 0.7071, 0, 0.7071).
  float h = deg * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::Lerp(Quat a, Quat b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
      .Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  float d = Dot(a, b);
  if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
  // Close to parallel, sin(th) nears zero and the division below loses accuracy; Lerp is
  // practically the same over so small an arc.
  if (d > 0.9995f) return Lerp(a, b, t);
  float th = std::acos(d);
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

float Quat::Angle(Quat a, Quat b) {
  // The absolute value treats q and -q as equal, and the limit keeps acos in range. With the
  // cutoff below, differences under about 0.16 degrees read as 0.
  float d = std::min(std::fabs(Dot(a, b)), 1.f);
  return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * kRad2Deg;
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.SqrLength() < 1e-10f) return Identity();
  Vec3 r = Vec3::Cross(up, f).Normalized();
  // up lies along forward, so it gives no sideways direction and a fixed one is used.
  if (r.SqrLength() < 1e-10f) r = Vec3::Right();
  // up is only a hint: the true up is rebuilt square to both f and r.
  Vec3 u = Vec3::Cross(f, r);
  // Rotation matrix columns r, u, f to quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
  float tr = m00 + m11 + m22;
  Quat q;
  // Each branch solves first for a component that is large enough to divide by. Looking along (0,
  // 0, -1) gives a trace of -1 and m11 = 1, so the third branch has s = 4 and q = (0, 1, 0, 0).
  if (tr > 0) {
    float s = std::sqrt(tr + 1.f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

static float Wrap360(float deg) {
  deg = std::fmod(deg, 360.f);
  if (deg < 0) deg += 360.f;
  // Adding 360 to a tiny negative such as -0.00001 rounds to 360 itself, so values this close fold
  // to 0.
  if (deg >= 360.f - 1e-4f) deg = 0;
  return deg;
}

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler(): q = qy * qx * qz.
  Quat q = Normalized();
  float sinx = 2.f * (q.w * q.x - q.y * q.z);
  float ex, ey, ez;
  // With x at about 90 degrees up or down, y and z turn about the same line and cannot be told
  // apart. y takes the whole turn: Euler(90, 30, 10) comes back as (90, 20, 0).
  if (std::fabs(sinx) >= 0.99999f) {
    ex = std::copysign(kPi / 2, sinx);
    ey = std::atan2(-2.f * (q.x * q.z - q.w * q.y), 1.f - 2.f * (q.y * q.y + q.z * q.z));
    ez = 0;
  } else {
    ex = std::asin(sinx);
    ey = std::atan2(2.f * (q.x * q.z + q.w * q.y), 1.f - 2.f * (q.x * q.x + q.y * q.y));
    ez = std::atan2(2.f * (q.x * q.y + q.w * q.z), 1.f - 2.f * (q.x * q.x + q.z * q.z));
  }
  return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

Mat4 Mat4::Perspective(float fovYDeg, float aspect, float n, float f) {
  Mat4 o;
  float t = 1.f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
  // Mat4 starts as the identity, and its m[15] of 1 would spoil w, which must be exactly -z here.
  for (float& v : o.m) v = 0;
  // The view looks along -z; after the divide by w, depth runs from -1 at n to 1 at f.
  o.m[0] = t / aspect; o.m[5] = t; o.m[10] = (f + n) / (n - f); o.m[11] = -1; o.m[14] = 2 * f * n / (n - f);
  return o;
}

Mat4 Mat4::Orthographic(float halfHeight, float aspect, float n, float f) {
  Mat4 o;
  float hw = halfHeight * aspect;
  // m[15] stays 1 from the identity, so w is unchanged. With halfHeight 5 and aspect 2, x = 10
  // lands on the edge at 1.
  o.m[0] = 1 / hw; o.m[5] = 1 / halfHeight; o.m[10] = -2 / (f - n); o.m[14] = -(f + n) / (f - n);
  return o;
}

Mat4 Mat4::Inverse() const {
  const float* a = m;
  Mat4 r;
  float* inv = r.m;
  // These sixteen sums are the transposed cofactors, so any invertible matrix works, projections
  // included.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // A singular matrix yields the identity, which callers cannot tell from a real result.
  if (det == 0) return Mat4{};
  det = 1.f / det;
  for (float& v : r.m) v *= det;
  return r;
}

}  // namespace engine
