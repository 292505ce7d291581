// The vector helpers beneath the framework's: magnitude clamping, reflection, projection, unsigned and signed
// angles, rotating towards a direction and critically damped smoothing, each against values worked out by
// hand.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Math.h"

using namespace engine;

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
// The spring's decay over omega * dt = 1: 1 / (1 + 1 + 0.48 + 0.235).
constexpr float kDecay1 = 1.f / 2.715f;

void ExpectVec(Vec3 got, Vec3 want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}
}  // namespace

TEST(VectorHelpers, ClampMagnitudeShortensOnlyLongVectors) {
  struct Case { Vec3 v; float max; Vec3 want; };
  const Case cases[] = {
      {{3, 4, 0}, 2.5f, {1.5f, 2, 0}},
      {{3, 4, 0}, 5, {3, 4, 0}},       // exactly at the limit: unchanged
      {{3, 4, 0}, 10, {3, 4, 0}},
      {{0, 0, 0}, 1, {0, 0, 0}},
      {{0, -6, 8}, 5, {0, -3, 4}},
  };
  for (const Case& c : cases) {
    ExpectVec(Vec3::ClampMagnitude(c.v, c.max), c.want);
    Vec2 v2 = Vec2::ClampMagnitude({c.v.x, c.v.y}, c.max);
    if (c.v.z == 0) ExpectVec(v2, c.want);
  }
}

TEST(VectorHelpers, ReflectAndProject) {
  ExpectVec(Vec3::Reflect({1, -2, 3}, {0, 1, 0}), {1, 2, 3});
  ExpectVec(Vec2::Reflect({1, -1}, {0, 1}), {1, 1, 0});
  // The engine's reflection takes the normal as given: a long normal overshoots.
  ExpectVec(Vec2::Reflect({1, -1}, {0, 2}), {1, 7, 0});

  struct Case { Vec3 v, onto, want; };
  const Case cases[] = {
      {{2, 3, 4}, {0, 0, 2}, {0, 0, 4}},
      {{1, 1, 0}, {1, 0, 0}, {1, 0, 0}},
      {{3, 4, 0}, {1, 1, 0}, {3.5f, 3.5f, 0}},  // dot 7 over squared length 2
      {{3, 4, 0}, {0, 0, 0}, {0, 0, 0}},        // onto nothing: nothing
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 0}},        // square to it
  };
  for (const Case& c : cases) ExpectVec(Vec3::Project(c.v, c.onto), c.want);
}

TEST(VectorHelpers, UnsignedAndSignedAngles) {
  struct Case { Vec2 from, to; float unsignedDeg, signedDeg; };
  const Case cases[] = {
      {{1, 0}, {0, 1}, 90, 90},
      {{1, 0}, {0, -1}, 90, -90},
      {{0, 1}, {1, 0}, 90, -90},
      {{1, 0}, {1, 1}, 45, 45},
      {{2, 0}, {-3, 0}, 180, 180},
      {{1, 0}, {5, 0}, 0, 0},
      {{0, 0}, {1, 0}, 0, 0},  // no length: no angle
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Vec2::Angle(c.from, c.to), c.unsignedDeg, 1e-3f);
    EXPECT_NEAR(Vec2::SignedAngle(c.from, c.to), c.signedDeg, 1e-3f);
  }
  // In 3-D the axis picks the sign: +X to +Z turns clockwise seen from above in these left-handed axes.
  EXPECT_NEAR(Vec3::SignedAngle({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), -90, 1e-3f);
  EXPECT_NEAR(Vec3::SignedAngle({1, 0, 0}, {0, 0, 1}, {0, -1, 0}), 90, 1e-3f);
}

TEST(VectorHelpers, RotateTowardsTurnsByAtMostTheAngleAndChangesLengthByAtMostTheDelta) {
  const float q = kPi / 4;
  struct Case { Vec3 cur, target; float rad, mag; Vec3 want; };
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, q, 0, {0.70711f, 0.70711f, 0}},
      {{1, 0, 0}, {0, 1, 0}, kPi, 0, {0, 1, 0}},     // more than enough: lands on the direction
      {{2, 0, 0}, {0, 5, 0}, kPi / 2, 1, {0, 3, 0}},  // turned fully, length 2 -> 3
      {{2, 0, 0}, {0, 5, 0}, 0, 10, {5, 0, 0}},       // no turn, the whole length change
      {{0, 0, 0}, {0, 3, 0}, 1, 1, {0, 1, 0}},        // from nothing: moves towards the target
  };
  for (const Case& c : cases) ExpectVec(Vec3::RotateTowards(c.cur, c.target, c.rad, c.mag), c.want);
  // Opposite vectors still turn, about an axis square to both.
  Vec3 r = Vec3::RotateTowards({1, 0, 0}, {-1, 0, 0}, kPi / 2, 0);
  EXPECT_NEAR(r.Length(), 1, 1e-4f);
  EXPECT_NEAR(Vec3::Dot(r, {1, 0, 0}), 0, 1e-4f);
}

TEST(VectorHelpers, SmoothDampStepsAsTheSpringFormulaSays) {
  // smoothTime 1, dt 0.5: omega 2, omega * dt 1.
  struct Case { float cur, target, vel, maxSpeed, dt, want, wantVel; };
  const Case cases[] = {
      {0, 10, 0, kInf, 0.5f, 10 - 20 * kDecay1, 20 * kDecay1},
      // Speed limit 4: the change is cut to 4 per second of smooth time.
      {0, 10, 0, 4, 0.5f, 4 - 8 * kDecay1, 8 * kDecay1},
      // Would overshoot: stops on the target with no speed left.
      {9.99f, 10, 100, kInf, 0.5f, 10, 0},
      // No time passes: nothing moves and the speed is kept.
      {3, 10, 2, kInf, 0, 3, 2},
  };
  for (const Case& c : cases) {
    float v = c.vel;
    EXPECT_NEAR(mathf::SmoothDamp(c.cur, c.target, v, 1, c.maxSpeed, c.dt), c.want, 1e-4f);
    EXPECT_NEAR(v, c.wantVel, 1e-4f);
    Vec3 v3{c.vel, 0, 0};
    ExpectVec(Vec3::SmoothDamp({c.cur, 0, 0}, {c.target, 0, 0}, v3, 1, c.maxSpeed, c.dt), {c.want, 0, 0});
    ExpectVec(v3, {c.wantVel, 0, 0});
  }
  // A vector's speed limit applies to its length: towards (3, 4) at most 1 per second of smooth time.
  Vec2 v{};
  Vec2 out = Vec2::SmoothDamp({0, 0}, {3, 4}, v, 1, 1, 0.5f);
  ExpectVec(out, {0.6f - 1.2f * kDecay1, 0.8f - 1.6f * kDecay1, 0});
  ExpectVec(v, {1.2f * kDecay1, 1.6f * kDecay1, 0});
}

TEST(VectorHelpers, SmoothDampReachesTheTargetAndStays) {
  float v = 0, x = 0;
  for (int i = 0; i < 600; ++i) x = mathf::SmoothDamp(x, 1, v, 0.3f, kInf, 1 / 60.f);
  EXPECT_NEAR(x, 1, 1e-4f);
  EXPECT_NEAR(v, 0, 1e-3f);
}
