// The generated art: sceneries that differ, obstacles that stand out from every wall in every race colour,
// and 24 ball skins that are all different.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "scenes/Art/Art.h"

namespace {

using namespace engine;
namespace art = scenes::art;

// Judges the generated art by its pixels: Mean reduces a texture to its average colour, and Luma
// reduces a colour to one brightness with the Rec. 709 weights, which sum to 1. Sceneries are told
// apart by average colour, obstacles by brightness against the wall, and ball skins byte for byte.
float Luma(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

Color Mean(const Texture& t) {
  double r = 0, g = 0, b = 0, a = 0;
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x) {
      Color c = t.GetPixel(x, y);
      r += c.r;
      g += c.g;
      b += c.b;
      a += c.a;
    }
  // The cast comes first, so the product is a double and cannot overflow an int. A texture without
  // pixels gives 0 / 0, a NaN that fails the comparisons below.
  double n = static_cast<double>(t.width) * t.height;
  return Color(static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n),
               static_cast<float>(a / n));
}

TEST(ArtTest, SceneriesDifferAndTheirWallsCarryEachWindsStreaks) {
  const art::Art& a = art::Get();
  ASSERT_GE(a.sceneries.size(), 4u);
  for (size_t i = 0; i < a.sceneries.size(); ++i) {
    const art::Scenery& s = a.sceneries[i];
    ASSERT_FALSE(s.guan.empty());
    ASSERT_FALSE(s.fd.empty());
    for (const auto& fd : s.fd) {
      ASSERT_TRUE(fd->Texture());
      EXPECT_TRUE(fd->Transparent());
      float cover = Mean(*fd->Texture()).a;
      EXPECT_GT(cover, 0.005f) << "streaks show";
      EXPECT_LT(cover, 0.3f) << "the wall shows through";
    }
    // Every tube material with every wind's streaks over it, at the rate the sleeve had.
    ASSERT_EQ(s.guanFd.size(), s.guan.size() * s.fd.size());
    for (size_t g = 0; g < s.guan.size(); ++g)
      for (size_t f = 0; f < s.fd.size(); ++f) {
        // Ordered by tube, then by wind: with 3 winds, tube 1 with wind 2 is at 1 * 3 + 2 = 5.
        const auto& m = s.guanFd[g * s.fd.size() + f];
        EXPECT_EQ(m->Texture(), s.guan[g]->Texture()) << m->Name();
        EXPECT_EQ(m->Overlay(), s.fd[f]->Texture()) << m->Name();
        EXPECT_FALSE(m->Transparent() || m->Unlit()) << m->Name();
        // The overlay's tiling multiplies the wall's own: a wall tiled 4 times with streaks tiled
        // twice would need 0.5.
        EXPECT_FLOAT_EQ(m->OverlayTiling().x * art::kWallTiles.x, art::kStreakTiles.x);
        EXPECT_FLOAT_EQ(m->OverlayTiling().y * art::kWallTiles.y, art::kStreakTiles.y);
      }
    for (size_t j = 0; j < i; ++j) {
      // Each pair is compared once, by its first tube material alone.
      Color ci = Mean(*s.guan[0]->Texture()), cj = Mean(*a.sceneries[j].guan[0]->Texture());
      float d = std::fabs(ci.r - cj.r) + std::fabs(ci.g - cj.g) + std::fabs(ci.b - cj.b);
      EXPECT_GT(d, 0.2f) << "sceneries " << i << " and " << j;
    }
  }
}

// An obstacle face reads when its colour or its rim stands well apart in brightness from the wall behind it.
TEST(ArtTest, ObstaclesStandOutFromEveryWallInEveryRaceColour) {
  const art::Art& a = art::Get();
  ASSERT_GE(a.zaColor.size(), 11u);
  for (size_t c = 0; c < 11; ++c) {
    const auto& m = a.zaColor[c];
    ASSERT_TRUE(m->Texture()) << m->Name();
    const Texture& t = *m->Texture();
    Color face = m->GetColor();
    Color rimTex = t.GetPixel(0, t.height / 2);
    // The material's colour tints its texture, so the rim is the product: a face of 0.8 with an
    // edge pixel of 0.25 shows as 0.2.
    Color rim(face.r * rimTex.r, face.g * rimTex.g, face.b * rimTex.b, 1);
    for (const auto& s : a.sceneries)
      for (const auto& g : s.guan) {
        float wall = Luma(Mean(*g->Texture()));
        // One of the two is enough: on a wall of 0.5, a face of 0.6 is too close, but a rim of 0.2
        // stands 0.3 apart and passes.
        float best = std::max(std::fabs(Luma(face) - wall), std::fabs(Luma(rim) - wall));
        EXPECT_GT(best, 0.25f) << m->Name() << " on " << g->Name();
      }
  }
}

TEST(ArtTest, BallSkinsAreAllDifferent) {
  const art::Art& a = art::Get();
  std::set<std::vector<std::uint8_t>> seen;
  for (const auto& m : a.skin) {
    ASSERT_TRUE(m && m->Texture());
    EXPECT_TRUE(seen.insert(m->Texture()->Pixels()).second) << m->Name();
  }
  // Also catches a skin list that is too short, which the loop alone would pass.
  EXPECT_EQ(seen.size(), static_cast<size_t>(art::kSkinCount));
}

}  // namespace
