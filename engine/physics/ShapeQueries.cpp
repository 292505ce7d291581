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

bool RaySphere(Vec3 o, Vec3 d, Vec3 c, float r, float maxT, ShapeHit& hit) {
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

bool RayBox(Vec3 o, Vec3 d, Vec3 c, Quat q, Vec3 half, float maxT, ShapeHit& hit) {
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

bool RayCapsule(Vec3 o, Vec3 d, Vec3 c, Vec3 a, float h, float r, float maxT, ShapeHit& hit) {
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
