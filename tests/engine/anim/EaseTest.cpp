// Easing curves: every curve starts at 0 and ends at 1; midpoints of the family against known values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Ease.h"

using namespace engine;

namespace {
// One row of the table: a curve and the value it must give half way through.
struct EaseCase {
  Ease ease;
  float mid;  // value at t = 0.5
};

// In and out curves mirror each other, so their midpoints add up to 1: InBack gives -0.0876975 and
// OutBack 1.0876975. Back and elastic leave [0, 1] on purpose, so only the progress may be
// clamped, not the result.
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f},        {Ease::InSine, 0.2928932f},    {Ease::OutSine, 0.7071068f},
    {Ease::InOutSine, 0.5f},     {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},     {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},    {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},    {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},
    {Ease::InOutQuint, 0.5f},    {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},     {Ease::InCirc, 0.1339746f},    {Ease::OutCirc, 0.8660254f},
    {Ease::InOutCirc, 0.5f},     {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},     {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f},  {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},
};
}  // namespace

TEST(Ease, EndpointsAndMidpoints) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(easing::Name(c.ease));
    EXPECT_NEAR(easing::Evaluate(c.ease, 0.f), 0.f, 1e-6f);
    EXPECT_NEAR(easing::Evaluate(c.ease, 1.f), 1.f, 1e-6f);
    EXPECT_NEAR(easing::Evaluate(c.ease, 0.5f), c.mid, 1e-5f);
  }
}

TEST(Ease, QuarterPointsOfTheInOutQuadraticAndClamping) {
  // First half 2 * 0.25^2 = 0.125; second half 1 - 2 * 0.25^2 = 0.875.
  EXPECT_FLOAT_EQ(easing::InOutQuad(0.25f), 0.125f);
  EXPECT_FLOAT_EQ(easing::InOutQuad(0.75f), 0.875f);
  // Progress outside [0, 1] is clamped, so a tween never runs past its ends.
  EXPECT_FLOAT_EQ(easing::Evaluate(Ease::InQuad, 2.f), 1.f);
  // Comparing with 0 by units in the last place leaves practically no slack, so the clamped start
  // has to come out as zero.
  EXPECT_FLOAT_EQ(easing::Evaluate(Ease::OutBack, -1.f), 0.f);
}

TEST(Ease, EveryCurveHasAName) {
  for (const auto& c : kCases) EXPECT_STRNE(easing::Name(c.ease), "Unknown");
  // Ties the table to the enum: a curve inserted before InOutBounce raises the right-hand side,
  // and the check fails until a row is added.
  EXPECT_EQ(sizeof(kCases) / sizeof(kCases[0]), static_cast<size_t>(Ease::InOutBounce) + 1);
  EXPECT_STREQ(easing::Name(static_cast<Ease>(999)), "Unknown");
}
