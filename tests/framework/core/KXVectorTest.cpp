// The framework's vector helpers: text forms, the angle from the X axis, turning about a centre or an axis,
// reflection at any normal, integer components and the 3-D helpers, against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/core/KXVector.h"

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {
void ExpectVec(Vec3 got, Vec3 want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}
}  // namespace

TEST(KXVector, TextFormsHaveThreeDecimals) {
  EXPECT_EQ(KXV2::ToString({1, -2.5f}), "[1.000,-2.500]");
  EXPECT_EQ(KXV2::ToString({0.12345f, 100}), "[0.123,100.000]");
  EXPECT_EQ(KXV3::ToString({1.0006f, 0, -0.25f}), "[1.001,0.000,-0.250]");
}

TEST(KXVector, AngleFromTheXAxisIsSignedByY) {
  struct Case { Vec2 v; float want; };
  const Case cases[] = {{{1, 0}, 0}, {{0, 1}, 90}, {{-1, 0}, 180}, {{0, -1}, -90}, {{1, -1}, -45}, {{-2, 2}, 135}};
  for (const Case& c : cases) EXPECT_NEAR(KXV2::Angle求和X轴夹角(c.v), c.want, 1e-3f) << c.v.x << "," << c.v.y;
  EXPECT_NEAR(KXV2::Angle求夹角绝对值({1, 0}, {0, -1}), 90, 1e-3f);
}

TEST(KXVector, RotateAroundACentreTurnsCounterClockwise) {
  struct Case { Vec2 centre, p; float angle; Vec2 want; };
  const Case cases[] = {
      {{0, 0}, {1, 0}, 90, {0, 1}},
      {{0, 0}, {1, 0}, -90, {0, -1}},
      {{1, 1}, {3, 1}, 180, {-1, 1}},
      {{0, 0}, {0, 2}, 45, {-1.41421f, 1.41421f}},
      {{5, 5}, {5, 5}, 30, {5, 5}},  // the centre itself stays
  };
  for (const Case& c : cases) ExpectVec(KXV2::RotateAround旋转(c.centre, c.p, c.angle), c.want);
  // About an axis through two points: (1, 0, 0) a quarter turn about the vertical through (0, 0, 0).
  ExpectVec(KXV3::RotateAround围绕轴旋转({1, 0, 0}, {0, 0, 0}, {0, 1, 0}, 90), {0, 0, -1});
  // The same axis moved to x = 2: the point sits 1 to its left and turns about it.
  ExpectVec(KXV3::RotateAround围绕轴旋转({1, 0, 0}, {2, 0, 0}, {2, 5, 0}, 90), {2, 0, 1});
}

TEST(KXVector, HelpersOverTheEngineMath) {
  // Reflection normalises the normal first, so a long normal reflects like a unit one.
  ExpectVec(KXV2::Reflect镜子反射({1, -1}, {0, 5}), {1, 1, 0});
  ExpectVec(KXV3::Reflect镜子反射({1, -2, 3}, {0, -4, 0}), {1, 2, 3});
  ExpectVec(KXV2::Project投影垂足({3, 4}, {1, 1}), {3.5f, 3.5f, 0});
  ExpectVec(KXV2::ClampMagnitude限制长度({3, 4}, 2.5f), {1.5f, 2, 0});
  ExpectVec(KXV2::MoveTowards走向({0, 0}, {3, 4}, 1), {0.6f, 0.8f, 0});
  ExpectVec(KXV2::Lerp线性插值会钳制({0, 0}, {2, 4}, 1.5f), {2, 4, 0});
  ExpectVec(KXV2::LerpUnclamped线性插值不钳制({0, 0}, {2, 4}, 1.5f), {3, 6, 0});
  EXPECT_FLOAT_EQ(KXV3::Distance求距离({1, 2, 3}, {4, 6, 3}), 5);
  EXPECT_FLOAT_EQ(KXV3::Dot点乘得到夹角余弦值({1, 2, 3}, {4, 5, 6}), 32);
  ExpectVec(KXV3::Normalize长度归一({0, 3, 4}), {0, 0.6f, 0.8f});
  EXPECT_TRUE(KXV2::Equals基本相等({1, 1}, {1 + 1e-6f, 1}));
  EXPECT_FALSE(KXV2::Equals基本相等({1, 1}, {1.001f, 1}));
  EXPECT_TRUE(KXV3::Equals基本相等({0.1f + 0.2f, 0, 0}, {0.3f, 0, 0}));
  Vec3 vel{};
  ExpectVec(KXV3::SmoothDamp平滑阻尼({0, 0, 0}, {10, 0, 0}, vel, 1, 1e9f, 0.5f), {10 - 20 / 2.715f, 0, 0});
  ExpectVec(KXV3::RotateTowards旋转矢量到目标({2, 0, 0}, {0, 5, 0}, 10, 1), {0, 3, 0});
}

TEST(KXVector, IntegerComponentsTruncateTowardsZero) {
  struct Case { float f; std::int32_t want; };
  const Case cases[] = {{2.9f, 2}, {-2.9f, -2}, {0.5f, 0}, {-0.5f, 0}, {1e20f, 2147483647},
                        {-1e20f, -2147483647 - 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const Case& c : cases) EXPECT_EQ(KXVector::Truncate(c.f), c.want) << c.f;
  EXPECT_EQ(KXVector::iy(Vec2{1.5f, -7.7f}), -7);
  EXPECT_EQ(KXVector::iz(Vec3{0, 0, 3.99f}), 3);
  EXPECT_EQ(KXVector::iw(Vec4{0, 0, 0, -1.01f}), -1);
}

TEST(KXVector, ThreeDHelpers) {
  // Turned by at most the angle in degrees, the length kept.
  ExpectVec(KX3DMath::RotateTowards旋转靠近不超过并且长度会变({2, 0, 0}, {0, 9, 0}, 45), {1.41421f, 1.41421f, 0});
  ExpectVec(KX3DMath::RotateTowards旋转靠近不超过并且长度会变({2, 0, 0}, {0, 9, 0}, 120), {0, 2, 0});
  // x cross y is z in these axes as in any.
  ExpectVec(KX3DMath::GetNormal求法向量左手方向({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
  ExpectVec(KX3DMath::GetNormal求法向量左手方向({0, 1, 0}, {1, 0, 0}), {0, 0, -1});
  EXPECT_NEAR(KX3DMath::GetAngle求夹角({1, 0, 0}, {1, 1, 0}), 45, 1e-3f);
}
