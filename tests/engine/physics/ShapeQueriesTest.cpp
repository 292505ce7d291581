// The physics world's shape queries on their own: where a ray meets a sphere, a turned box and a capsule (and
// that it does not from inside, beyond its length or going away), projected rectangles that overlap or only
// seem to, and the clear-cut pair verdicts on each side of contact.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/ShapeQueries.h"

using namespace engine;
using namespace engine::shapes;

namespace {
void ExpectNear(Vec3 a, Vec3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}
const Vec3 kAlongZ{0, 0, 1};
}  // namespace

TEST(ShapeQueries, RaysMeetTheNearSurfaceOnlyFromOutsideAndWithinReach) {
  struct Case {
    const char* what;
    Vec3 origin;
    float maxT;
    bool hits;
    float t;
    Vec3 normal;
  };
  // A sphere of radius 2 at z = 10.
  const Case sphere[] = {
      {"head on", {0, 0, 0}, 100, true, 8, {0, 0, -1}},
      {"grazing off the side", {2.5f, 0, 0}, 100, false, 0, {}},
      {"short of it", {0, 0, 0}, 7.9f, false, 0, {}},
      {"from inside", {0, 0, 10}, 100, false, 0, {}},
      {"past it, going away", {0, 0, 13}, 100, false, 0, {}},
  };
  for (const Case& c : sphere) {
    ShapeHit h;
    ASSERT_EQ(RaySphere(c.origin, kAlongZ, {0, 0, 10}, 2, c.maxT, h), c.hits) << c.what;
    if (!c.hits) continue;
    EXPECT_NEAR(h.t, c.t, 1e-4f) << c.what;
    ExpectNear(h.normal, c.normal, c.what);
  }

  // A box at z = 10 turned 90 degrees about y: one of its x faces now looks down the ray.
  const Quat turned = Quat::AngleAxis(90, {0, 1, 0});
  const Vec3 half{1, 2, 3};  // turned, its x half extent lies along the ray
  ShapeHit h;
  ASSERT_TRUE(RayBox({0, 0, 0}, kAlongZ, {0, 0, 10}, turned, half, 100, h));
  EXPECT_NEAR(h.t, 9, 1e-4f);
  ExpectNear(h.normal, {0, 0, -1}, "turned box");
  EXPECT_FALSE(RayBox({0, 0, 10}, kAlongZ, {0, 0, 10}, turned, half, 100, h)) << "from inside";
  EXPECT_FALSE(RayBox({0, 2.5f, 0}, kAlongZ, {0, 0, 10}, turned, half, 100, h)) << "parallel, above the slab";
  EXPECT_FALSE(RayBox({0, 0, 0}, kAlongZ, {0, 0, 10}, turned, half, 8.9f, h)) << "short of it";

  // A capsule along x at z = 10: radius 1, caps at x = -2 and x = 2.
  const Vec3 axis{1, 0, 0};
  ASSERT_TRUE(RayCapsule({0, 0, 0}, kAlongZ, {0, 0, 10}, axis, 2, 1, 100, h));
  EXPECT_NEAR(h.t, 9, 1e-4f);
  ExpectNear(h.normal, {0, 0, -1}, "capsule side");
  ASSERT_TRUE(RayCapsule({2.6f, 0, 0}, kAlongZ, {0, 0, 10}, axis, 2, 1, 100, h)) << "through a cap";
  EXPECT_NEAR(h.t, 10 - std::sqrt(1 - 0.6f * 0.6f), 1e-4f);
  EXPECT_NEAR(h.normal.Length(), 1, 1e-4f);
  EXPECT_GT(h.normal.x, 0);
  EXPECT_FALSE(RayCapsule({3.1f, 0, 0}, kAlongZ, {0, 0, 10}, axis, 2, 1, 100, h)) << "beyond the cap";
  EXPECT_FALSE(RayCapsule({1, 0, 10}, kAlongZ, {0, 0, 10}, axis, 2, 1, 100, h)) << "from inside";
}

TEST(ShapeQueries, ProjectedRectanglesOverlapByTheirShapesNotTheirBoxes) {
  auto square = [](Vec2 c, float h) {
    Quad q{{{c.x - h, c.y - h}, {c.x + h, c.y - h}, {c.x + h, c.y + h}, {c.x - h, c.y + h}},
           {c.x - h, c.y - h},
           {c.x + h, c.y + h}};
    return q;
  };
  // A diamond: the unit square turned 45 degrees, its corners on the axes at distance sqrt 2.
  const float r = std::sqrt(2.f);
  const Quad diamond{{{r, 0}, {0, r}, {-r, 0}, {0, -r}}, {-r, -r}, {r, r}};
  EXPECT_TRUE(QuadsOverlap(square({0, 0}, 1), square({1.5f, 0}, 1)));
  EXPECT_FALSE(QuadsOverlap(square({0, 0}, 1), square({2.1f, 0}, 1)));
  // In the corner of the diamond's box, clear of the diamond itself.
  EXPECT_FALSE(QuadsOverlap(diamond, square({1.2f, 1.2f}, 0.2f)));
  EXPECT_TRUE(QuadsOverlap(diamond, square({0.5f, 0.5f}, 0.2f)));
}

TEST(ShapeQueries, ClearCutVerdictsLeaveOnlyTheNearCallsToTheNarrowphase) {
  auto box = [](Vec3 c, Vec3 half, Quat q = Quat{}) {
    BoxView v;
    v.c = c;
    for (int i = 0; i < 3; ++i) v.axis[i] = AxisOf(q, i);
    v.full = half;
    v.core = half - Vec3{0.04f, 0.04f, 0.04f};  // the rounding margin
    return v;
  };
  const BoxView unit = box({0, 0, 0}, {1, 1, 1});
  struct Case {
    const char* what;
    Verdict got, want;
  };
  const Case cases[] = {
      {"boxes a clear gap apart", BoxBox(unit, box({2.5f, 0, 0}, {1, 1, 1})), Verdict::Apart},
      {"boxes deep in each other", BoxBox(unit, box({1, 0, 0}, {1, 1, 1})), Verdict::Touching},
      {"boxes face to face", BoxBox(unit, box({2, 0, 0}, {1, 1, 1})), Verdict::Ask},
      // Turned 45 degrees about z, corner towards the first box: their boxes would overlap, the shapes do not.
      {"turned box off a corner", BoxBox(unit, box({2.2f, 2.2f, 0}, {1, 1, 1}, Quat::AngleAxis(45, {0, 0, 1}))),
       Verdict::Apart},
      {"sphere clear of a box", SphereBox({3, 0, 0}, 1, unit), Verdict::Apart},
      {"sphere in a box", SphereBox({1.5f, 0, 0}, 1, unit), Verdict::Touching},
      {"sphere on a box's face", SphereBox({2, 0, 0}, 1, unit), Verdict::Ask},
      // Beyond a corner along the diagonal: the corner lies sqrt 3 from the centre.
      {"sphere beyond a corner", SphereBox({1.8f, 1.8f, 1.8f}, 1, unit), Verdict::Apart},
      {"capsule by a sphere", CapsuleSphere({-2, 0, 0}, {2, 0, 0}, 1, {0, 2.5f, 0}, 1), Verdict::Apart},
      {"capsule end in a sphere", CapsuleSphere({-2, 0, 0}, {2, 0, 0}, 1, {3.5f, 0, 0}, 1), Verdict::Touching},
      {"capsule across a box", CapsuleBox({-3, 0, 0}, {3, 0, 0}, 0.5f, unit), Verdict::Touching},
      {"capsule far above a box", CapsuleBox({-3, 6, 0}, {3, 6, 0}, 0.5f, unit), Verdict::Apart},
      // Clear of the box, but the ball around the whole capsule reaches in: the library decides.
      {"capsule just above a box", CapsuleBox({-3, 3, 0}, {3, 3, 0}, 0.5f, unit), Verdict::Ask},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  ExpectNear(NearestOnSegment({0, 0, 0}, {4, 0, 0}, {6, 1, 0}), {4, 0, 0}, "past the end");
  ExpectNear(NearestOnSegment({0, 0, 0}, {4, 0, 0}, {1, 3, 0}), {1, 0, 0}, "along it");
  ExpectNear(NearestOnSegment({1, 1, 1}, {1, 1, 1}, {5, 5, 5}), {1, 1, 1}, "a point");
}
