// Shape queries of the physics world, in the engine's own types: exact ray tests against spheres, boxes and
// capsules, the overlap of two projected rectangles, and the clear-cut verdicts that spare most pair tests the
// collision library's narrowphase. Pure functions of their arguments.
#pragma once
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/math/Math.h"

namespace engine::shapes {

inline float Axis(Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
// The i-th axis of a rotation's frame.
inline Vec3 AxisOf(Quat q, int i) { return q * Vec3{i == 0 ? 1.f : 0.f, i == 1 ? 1.f : 0.f, i == 2 ? 1.f : 0.f}; }

// A rectangle of a 2D collider projected onto the world x/y plane (a parallelogram): its corners in order and
// the box around them.
struct Quad {
  Vec2 c[4];
  Vec2 lo, hi;
};
bool QuadsOverlap(const Quad& a, const Quad& b);

// Ray tests for a ray o + d t with a unit direction d and 0 <= t <= maxT. A ray that starts inside a shape
// does not hit it (a racer looking ahead from inside its own collider).
struct ShapeHit {
  float t = 0;
  Vec3 normal{};
};
inline bool RaySphere(Vec3 o, Vec3 d, Vec3 c, float r, float maxT, ShapeHit& hit);
// A box centred at c, turned by q, with half extents `half`.
inline bool RayBox(Vec3 o, Vec3 d, Vec3 c, Quat q, Vec3 half, float maxT, ShapeHit& hit);
// A capsule is the set of points within r of the segment from c - a h to c + a h (a a unit axis).
inline bool RayCapsule(Vec3 o, Vec3 d, Vec3 c, Vec3 a, float h, float r, float maxT, ShapeHit& hit);

// A box along the world axes.
struct Aabb {
  Vec3 lo, hi;
};
inline bool Overlaps(const Aabb& a, const Aabb& b) {
  return a.lo.x <= b.hi.x && a.hi.x >= b.lo.x && a.lo.y <= b.hi.y && a.hi.y >= b.lo.y && a.lo.z <= b.hi.z &&
         a.hi.z >= b.lo.z;
}
// Whether the ray o + d t, 0 <= t <= maxT, passes through the box; `inv` holds 1 / d per axis. Asked at every
// box a ray's walk reads: defined here, where the walks can inline it.
inline bool RayMeetsBox(Vec3 o, Vec3 inv, Vec3 lo, Vec3 hi, float maxT) {
  float t0 = 0, t1 = maxT;
  for (int i = 0; i < 3; ++i) {
    const float oi = Axis(o, i), ii = Axis(inv, i);
    float a = (Axis(lo, i) - oi) * ii, b = (Axis(hi, i) - oi) * ii;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  return true;
}

// Clear-cut answers before the narrowphase. Shapes further apart (or deeper inside each other) than this need
// no library query: it stands far above the library's own tolerances and the rounding of course coordinates.
inline constexpr float kClearCut = 0.1f;

enum class Verdict { Apart, Touching, Ask };

// A box as the narrowphase sees it: full half extents, and the core inside the rounding margin.
struct BoxView {
  Vec3 c{};
  Vec3 axis[3];
  Vec3 full{};
  Vec3 core{};
};

// By the gap between two shapes (negative: how deep they reach into each other).
Verdict ByGap(float gap);
Verdict BoxBox(const BoxView& a, const BoxView& b);
Verdict SphereBox(Vec3 c, float r, const BoxView& b);
// A capsule given by its segment p0 p1 and radius r.
Verdict CapsuleSphere(Vec3 p0, Vec3 p1, float r, Vec3 c, float rs);
Verdict CapsuleBox(Vec3 p0, Vec3 p1, float r, const BoxView& b);
// The point of the segment from p0 to p1 nearest to c.
Vec3 NearestOnSegment(Vec3 p0, Vec3 p1, Vec3 c);

// ---- the ray tests, here so that a ray's walk through the trees inlines them ----

inline bool RaySphere(Vec3 o, Vec3 d, Vec3 c, float r, float maxT, ShapeHit& hit) {
  Vec3 m = o - c;
  float b = Vec3::Dot(m, d), cc = Vec3::Dot(m, m) - r * r;
  if (cc <= 0 || b > 0) return false;  // inside, or outside and heading away
  float disc = b * b - cc;
  if (disc < 0) return false;
  float t = -b - std::sqrt(disc);
  if (t > maxT) return false;
  hit.t = t;
  hit.normal = (m + d * t) / r;
  return true;
}

inline bool RayBox(Vec3 o, Vec3 d, Vec3 c, Quat q, Vec3 half, float maxT, ShapeHit& hit) {
  Quat inv = q.Inverse();
  Vec3 lo = inv * (o - c), ld = inv * d;
  float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    float oi = Axis(lo, i), di = Axis(ld, i), hi = Axis(half, i);
    if (std::fabs(di) < 1e-12f) {
      if (std::fabs(oi) > hi) return false;
      continue;
    }
    float t1 = (-hi - oi) / di, t2 = (hi - oi) / di, s = -1;
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
      sign = s;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  if (axis < 0 || tmin < 0 || tmin > maxT) return false;  // tmin < 0: the ray starts inside
  Vec3 n{axis == 0 ? sign : 0.f, axis == 1 ? sign : 0.f, axis == 2 ? sign : 0.f};
  hit.t = tmin;
  hit.normal = q * n;
  return true;
}

inline bool RayCapsule(Vec3 o, Vec3 d, Vec3 c, Vec3 a, float h, float r, float maxT, ShapeHit& hit) {
  Vec3 p0 = c - a * h, p1 = c + a * h;
  Vec3 m = o - p0;
  float along = std::clamp(Vec3::Dot(m, a), 0.f, 2 * h);
  if ((o - (p0 + a * along)).SqrLength() <= r * r) return false;  // starts inside
  bool found = false;
  Vec3 dp = d - a * Vec3::Dot(d, a), mp = m - a * Vec3::Dot(m, a);
  float A = Vec3::Dot(dp, dp), B = 2 * Vec3::Dot(mp, dp), C = Vec3::Dot(mp, mp) - r * r;
  if (A > 1e-12f) {
    float disc = B * B - 4 * A * C;
    if (disc >= 0) {
      float t = (-B - std::sqrt(disc)) / (2 * A);
      float s = Vec3::Dot(m + d * t, a);
      if (t >= 0 && t <= maxT && s >= 0 && s <= 2 * h) {
        hit.t = t;
        hit.normal = (o + d * t - (p0 + a * s)) / r;
        found = true;
      }
    }
  }
  ShapeHit cap;
  for (Vec3 end : {p0, p1})
    if (RaySphere(o, d, end, r, found ? hit.t : maxT, cap)) {
      hit = cap;
      found = true;
    }
  return found;
}

}  // namespace engine::shapes
