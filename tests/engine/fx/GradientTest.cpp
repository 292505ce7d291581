// Gradient evaluation: blended and fixed keys, clamping, unsorted and excess keys.
#include <gtest/gtest.h>

#include "engine/fx/Gradient.h"

using namespace engine;

namespace {
void ExpectColor(Color got, Color want, const char* what) {
  EXPECT_NEAR(got.r, want.r, 1e-4f) << what;
  EXPECT_NEAR(got.g, want.g, 1e-4f) << what;
  EXPECT_NEAR(got.b, want.b, 1e-4f) << what;
  EXPECT_NEAR(got.a, want.a, 1e-4f) << what;
}
}  // namespace

TEST(Gradient, EvaluatesTableOfCases) {
  // Red at 0.25 to blue at 0.75; alpha 1 at 0 down to 0 at 1.
  Gradient blend({{Color::Red(), 0.25f}, {Color::Blue(), 0.75f}}, {{1.f, 0.f}, {0.f, 1.f}});
  Gradient fixed({{Color::Red(), 0.25f}, {Color::Blue(), 0.75f}}, {{1.f, 0.f}, {0.f, 1.f}}, GradientMode::Fixed);
  struct Case {
    const Gradient* g;
    float t;
    Color want;
    const char* what;
  } cases[] = {
      {&blend, 0.f, {1, 0, 0, 1}, "before the first colour key holds it"},
      {&blend, 0.25f, {1, 0, 0, 0.75f}, "on a key"},
      {&blend, 0.5f, {0.5f, 0, 0.5f, 0.5f}, "halfway between keys"},
      {&blend, 1.f, {0, 0, 1, 0}, "after the last key holds it"},
      {&blend, -3.f, {1, 0, 0, 1}, "below 0 clamps"},
      {&blend, 7.f, {0, 0, 1, 0}, "above 1 clamps"},
      {&fixed, 0.5f, {0, 0, 1, 0}, "fixed takes the next key"},
      {&fixed, 0.2f, {1, 0, 0, 0}, "fixed before the first colour key; alpha of the next alpha key"},
      {&fixed, 0.f, {1, 0, 0, 1}, "fixed at 0"},
  };
  for (const Case& c : cases) ExpectColor(c.g->Evaluate(c.t), c.want, c.what);
}

TEST(Gradient, DefaultsSortingAndLimits) {
  ExpectColor(Gradient().Evaluate(0.3f), Color::White(), "default is opaque white");

  // Keys given out of order are sorted; times outside 0..1 are clamped.
  Gradient g({{Color::Blue(), 2.f}, {Color::Red(), -1.f}}, {});
  ExpectColor(g.Evaluate(0.5f), {0.5f, 0, 0.5f, 1}, "sorted keys");
  EXPECT_EQ(g.ColorKey(0).time, 0.f);
  EXPECT_EQ(g.ColorKey(1).time, 1.f);
  EXPECT_EQ(g.AlphaKeyCount(), 1);  // an empty alpha list leaves one opaque key

  // More than eight keys: the first eight are kept.
  GradientColorKey many[10];
  for (int i = 0; i < 10; ++i) many[i] = {Color(i / 10.f, 0, 0), i / 9.f};
  Gradient h;
  h.SetKeys(many, 10, nullptr, 0);
  EXPECT_EQ(h.ColorKeyCount(), Gradient::kMaxKeys);
  ExpectColor(h.Evaluate(1.f), {0.7f, 0, 0, 1}, "last kept key");

  ExpectColor(Gradient::Between(Color::Black(), Color::White().WithAlpha(0)).Evaluate(0.5f),
              {0.5f, 0.5f, 0.5f, 0.5f}, "two-colour ramp");
}
