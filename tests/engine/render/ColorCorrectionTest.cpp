// The colour-correction saturation: the colour mix at its ends and between, luma kept, alpha kept, and the
// setting held within 0..1.
#include <gtest/gtest.h>

#include <limits>

#include "engine/render/ColorCorrection.h"
#include "tests/support/TestWorld.h"

using namespace engine;

TEST(ColorCorrection, SaturationMixesWithTheGreyOfEqualLuma) {
  // The alphas differ, 0.5 and 0 among them, so that mixing alpha along with the colour would
  // show. The last colour is already grey and must come out unchanged.
  const Color colours[] = {{1, 0, 0, 1}, {0.2f, 0.8f, 0.4f, 0.5f}, {0, 0, 1, 0}, {0.3f, 0.3f, 0.3f, 1}};
  for (Color c : colours) {
    SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
    // The weights add up to 1, so a grey of value y has luma y itself.
    const float y = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    EXPECT_EQ(ColorCorrection::Apply(c, 1.f), c);
    Color grey = ColorCorrection::Apply(c, 0.f);
    EXPECT_FLOAT_EQ(grey.r, y);
    EXPECT_FLOAT_EQ(grey.g, y);
    EXPECT_FLOAT_EQ(grey.b, y);
    EXPECT_EQ(grey.a, c.a);
    // Luma is linear in the channels, and both the colour and its grey have luma y, so every mix
    // of the two has it too.
    for (float s : {0.f, 0.3f, 0.5f, 0.98f}) EXPECT_NEAR(ColorCorrection::Luma(ColorCorrection::Apply(c, s)), y, 1e-6f);
    Color half = ColorCorrection::Apply(c, 0.5f);
    EXPECT_NEAR(half.r, (c.r + y) / 2, 1e-6f);
    EXPECT_NEAR(half.b, (c.b + y) / 2, 1e-6f);
  }
  // Pure red at 0: grey 0.299.
  EXPECT_FLOAT_EQ(ColorCorrection::Apply(Color::Red(), 0).g, 0.299f);
  // Out-of-range factors are held at the ends.
  EXPECT_EQ(ColorCorrection::Apply(Color::Red(), 2.f), Color::Red());
  EXPECT_EQ(ColorCorrection::Apply(Color::Red(), -1.f), ColorCorrection::Apply(Color::Red(), 0.f));
}

TEST(ColorCorrection, SettingIsKeptWithinZeroAndOne) {
  ColorCorrection cc;
  EXPECT_FLOAT_EQ(cc.Saturation(), 1.f);
  cc.SetSaturation(1.02f);
  EXPECT_FLOAT_EQ(cc.Saturation(), 1.f);
  cc.SetSaturation(-0.02f);
  EXPECT_FLOAT_EQ(cc.Saturation(), 0.f);
  cc.SetSaturation(0.4f);
  testing_support::LogCapture log;
  // NaN fails every comparison, so a plain range check could let it through. The setting must keep
  // its last value, 0.4, and warn.
  cc.SetSaturation(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(cc.Saturation(), 0.4f);
  EXPECT_TRUE(log.Contains("ColorCorrection: saturation"));
}
