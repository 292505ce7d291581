// Shape queries of the physics world, in the engine's own types: exact ray tests against spheres, boxes and
// capsules, the overlap of two projected rectangles, and the clear-cut verdicts that spare most pair tests the
// collision library's narrowphase. Pure functions of their arguments.
#pragma once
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
bool RaySphere(Vec3 o, Vec3 d, Vec3 c, float r, float maxT, ShapeHit& hit);
// A box centred at c, turned by q, with half extents `half`.
bool RayBox(Vec3 o, Vec3 d, Vec3 c, Quat q, Vec3 half, float maxT, ShapeHit& hit);
// A capsule is the set of points within r of the segment from c - a h to c + a h (a a unit axis).
bool RayCapsule(Vec3 o, Vec3 d, Vec3 c, Vec3 a, float h, float r, float maxT, ShapeHit& hit);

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

}  // namespace engine::shapes
