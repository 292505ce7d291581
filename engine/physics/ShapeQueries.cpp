// Shape queries: ray tests against the exact shapes, projected rectangles, and the clear-cut pair verdicts.
#include "engine/physics/ShapeQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine::shapes {

namespace {
bool Separated(const Quad& a, const Quad& b, Vec2 axis) {
  float amin = 1e30f, amax = -1e30f, bmin = 1e30f, bmax = -1e30f;
  for (int i = 0; i < 4; ++i) {
    float pa = Vec2::Dot(a.c[i], axis), pb = Vec2::Dot(b.c[i], axis);
    amin = std::min(amin, pa);
    amax = std::max(amax, pa);
    bmin = std::min(bmin, pb);
    bmax = std::max(bmax, pb);
  }
  return amax < bmin || bmax < amin;
}
}  // namespace

// Separating axes of two parallelograms: the edge normals of both.
bool QuadsOverlap(const Quad& a, const Quad& b) {
  if (a.hi.x < b.lo.x || b.hi.x < a.lo.x || a.hi.y < b.lo.y || b.hi.y < a.lo.y) return false;
  for (const Quad* q : {&a, &b})
    for (int e = 0; e < 2; ++e) {
      Vec2 edge = q->c[e + 1] - q->c[e];
      if (edge.SqrLength() < 1e-12f) continue;
      if (Separated(a, b, {-edge.y, edge.x})) return false;
    }
  return true;
}

namespace {
// Half the width of a box measured along a unit direction.
float Reach(const BoxView& b, Vec3 half, Vec3 l) {
  return half.x * std::fabs(Vec3::Dot(b.axis[0], l)) + half.y * std::fabs(Vec3::Dot(b.axis[1], l)) +
         half.z * std::fabs(Vec3::Dot(b.axis[2], l));
}
}  // namespace

// Separating axes of two boxes. Any axis with a gap between the full boxes proves them apart; overlap of the
// cores along every axis proves them touching, whether the library rounds the corners or not. Edge pairs that
// are parallel need no axis of their own; nearly parallel ones leave the touching case to the library.
Verdict BoxBox(const BoxView& a, const BoxView& b) {
  const Vec3 t = b.c - a.c;
  bool coresOverlap = true;
  auto test = [&](Vec3 l) {
    const float d = std::fabs(Vec3::Dot(t, l));
    if (d - Reach(a, a.full, l) - Reach(b, b.full, l) > kClearCut) return true;
    if (d - Reach(a, a.core, l) - Reach(b, b.core, l) >= -kClearCut) coresOverlap = false;
    return false;
  };
  for (int i = 0; i < 3; ++i)
    if (test(a.axis[i]) || test(b.axis[i])) return Verdict::Apart;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      Vec3 l = Vec3::Cross(a.axis[i], b.axis[j]);
      const float len = l.Length();
      if (len < 1e-6f) continue;
      if (len < 1e-3f) coresOverlap = false;
      if (test(l / len)) return Verdict::Apart;
    }
  return coresOverlap ? Verdict::Touching : Verdict::Ask;
}

// A sphere against a box: the distance from its centre to the box's core, less the sphere and the rounding.
Verdict SphereBox(Vec3 c, float r, const BoxView& b) {
  const Vec3 d = c - b.c;
  float sq = 0;
  for (int i = 0; i < 3; ++i) {
    const float v = Vec3::Dot(d, b.axis[i]), h = Axis(b.core, i);
    const float out = std::fabs(v) - h;
    if (out > 0) sq += out * out;
  }
  const float gap = std::sqrt(sq) - r - (b.full.x - b.core.x);
  if (gap > kClearCut) return Verdict::Apart;
  if (gap < -kClearCut) return Verdict::Touching;
  return Verdict::Ask;
}

Vec3 NearestOnSegment(Vec3 p0, Vec3 p1, Vec3 c) {
  const Vec3 d = p1 - p0;
  const float dd = Vec3::Dot(d, d);
  const float t = dd > 0 ? std::clamp(Vec3::Dot(c - p0, d) / dd, 0.f, 1.f) : 0.f;
  return p0 + d * t;
}

Verdict ByGap(float gap) {
  return gap > kClearCut ? Verdict::Apart : gap < -kClearCut ? Verdict::Touching : Verdict::Ask;
}

// A capsule (the points within r of the segment p0 p1) against a sphere: exact, like two spheres.
Verdict CapsuleSphere(Vec3 p0, Vec3 p1, float r, Vec3 c, float rs) {
  return ByGap(Vec3::Distance(NearestOnSegment(p0, p1, c), c) - (r + rs));
}

// A capsule against a box: apart when even the ball around the whole capsule clearly is, touching when a ball
// inside it (at either end or the middle) clearly reaches into the box; the rest goes to the library.
Verdict CapsuleBox(Vec3 p0, Vec3 p1, float r, const BoxView& b) {
  const Vec3 mid = (p0 + p1) * 0.5f;
  if (SphereBox(mid, Vec3::Distance(p0, mid) + r, b) == Verdict::Apart) return Verdict::Apart;
  for (Vec3 c : {p0, mid, p1})
    if (SphereBox(c, r, b) == Verdict::Touching) return Verdict::Touching;
  return Verdict::Ask;
}

}  // namespace engine::shapes
