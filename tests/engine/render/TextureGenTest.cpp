// Procedural textures: pixel values of fills, gradients, stripes and checkers, the inside, edge and outside of
// the shapes, repeatable noise, and clamped sizes.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/render/TextureGen.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
// Pixels are stored in 8 bits.
void ExpectColor(Color a, Color b) {
  const float eps = 1.f / 255.f + 1e-4f;
  EXPECT_NEAR(a.r, b.r, eps);
  EXPECT_NEAR(a.g, b.g, eps);
  EXPECT_NEAR(a.b, b.b, eps);
  EXPECT_NEAR(a.a, b.a, eps);
}
}  // namespace

TEST(TextureGen, FillsGradientsStripesAndCheckers) {
  const Color red = Color::Red(), blue = Color::Blue();
  auto solid = TextureGen::Solid(3, 2, Color(0.2f, 0.4f, 0.6f, 0.8f));
  EXPECT_EQ(solid->width, 3);
  EXPECT_EQ(solid->Pixels().size(), 3u * 2u * 4u);
  ExpectColor(solid->GetPixel(2, 1), {0.2f, 0.4f, 0.6f, 0.8f});

  auto v = TextureGen::VerticalGradient(2, 5, red, blue);
  ExpectColor(v->GetPixel(0, 0), red);  // row 0 is the top
  ExpectColor(v->GetPixel(1, 4), blue);
  ExpectColor(v->GetPixel(0, 2), {0.5f, 0, 0.5f, 1});
  auto h = TextureGen::HorizontalGradient(5, 1, red, blue);
  ExpectColor(h->GetPixel(0, 0), red);
  ExpectColor(h->GetPixel(4, 0), blue);

  auto s = TextureGen::Stripes(8, 4, red, blue, 2);
  for (int x = 0; x < 8; ++x) ExpectColor(s->GetPixel(x, 3), (x / 2) % 2 ? blue : red);
  auto hs = TextureGen::Stripes(4, 8, red, blue, 3, false);
  ExpectColor(hs->GetPixel(0, 2), red);
  ExpectColor(hs->GetPixel(0, 3), blue);

  auto c = TextureGen::Checker(4, 4, red, blue, 2);
  ExpectColor(c->GetPixel(0, 0), red);
  ExpectColor(c->GetPixel(2, 0), blue);
  ExpectColor(c->GetPixel(2, 2), red);
  ExpectColor(c->GetPixel(1, 3), blue);
}

TEST(TextureGen, ShapesAreOpaqueInsideTransparentOutsideAndSoftAtTheEdge) {
  const Color white = Color::White();
  auto disc = TextureGen::Disc(32, 32, 10, white, 2);
  EXPECT_FLOAT_EQ(disc->GetPixel(16, 16).a, 1.f);
  EXPECT_FLOAT_EQ(disc->GetPixel(0, 0).a, 0.f);
  EXPECT_FLOAT_EQ(disc->GetPixel(16, 16).r, 1.f);
  // Pixel 26 lies 10.5 from the centre: half a pixel outside, a quarter of the way through a 2-pixel edge.
  float edge = disc->GetPixel(26, 16).a;
  EXPECT_GT(edge, 0.1f);
  EXPECT_LT(edge, 0.4f);
  auto hard = TextureGen::Disc(32, 32, 10, white, 0);
  EXPECT_FLOAT_EQ(hard->GetPixel(26, 16).a, 0.f);
  EXPECT_FLOAT_EQ(hard->GetPixel(25, 16).a, 1.f);

  auto rr = TextureGen::RoundedRect(40, 20, 8, white, 1);
  EXPECT_FLOAT_EQ(rr->GetPixel(0, 0).a, 0.f);    // the corner is cut away
  EXPECT_FLOAT_EQ(rr->GetPixel(20, 0).a, 1.f);   // the middle of the top edge is not
  EXPECT_FLOAT_EQ(rr->GetPixel(0, 10).a, 1.f);
  EXPECT_FLOAT_EQ(rr->GetPixel(3, 3).a, 1.f);    // inside the corner's arc (distance ~7 from its centre)
  auto inset = TextureGen::RoundedRect(40, 20, 0, white, 0, 2);
  EXPECT_FLOAT_EQ(inset->GetPixel(1, 10).a, 0.f);
  EXPECT_FLOAT_EQ(inset->GetPixel(2, 10).a, 1.f);

  auto ring = TextureGen::Ring(32, 32, 8, 12, white, 1);
  EXPECT_FLOAT_EQ(ring->GetPixel(16, 16).a, 0.f);  // the hole
  EXPECT_FLOAT_EQ(ring->GetPixel(26, 16).a, 1.f);  // 10.5 from the centre, in the band
  EXPECT_FLOAT_EQ(ring->GetPixel(31, 16).a, 0.f);
}

TEST(TextureGen, NoiseRepeatsForASeedAndStaysBetweenItsColours) {
  const Color a = Color::Black(), b = Color::White();
  auto n1 = TextureGen::Noise(32, 32, 7, a, b, 4);
  auto n2 = TextureGen::Noise(32, 32, 7, a, b, 4);
  auto n3 = TextureGen::Noise(32, 32, 8, a, b, 4);
  EXPECT_EQ(n1->Pixels(), n2->Pixels());
  EXPECT_NE(n1->Pixels(), n3->Pixels());
  int lo = 255, hi = 0;
  for (size_t i = 0; i < n1->Pixels().size(); i += 4) {
    lo = std::min<int>(lo, n1->Pixels()[i]);
    hi = std::max<int>(hi, n1->Pixels()[i]);
    EXPECT_EQ(n1->Pixels()[i + 3], 255);
  }
  EXPECT_GT(hi - lo, 100);  // it varies
}

TEST(TextureGen, SizesOutOfRangeAreClampedWithAWarning) {
  testing_support::LogCapture log;
  auto t = TextureGen::Solid(0, -3, Color::Red());
  EXPECT_EQ(t->width, 1);
  EXPECT_EQ(t->height, 1);
  EXPECT_TRUE(log.Contains("TextureGen: Solid size 0x-3 clamped to 1x1"));
}

TEST(TextureGen, PixelsAreMadeWhenFirstUsed) {
  // The size is known at once; nothing is drawn until the pixels are asked for, and then only once.
  auto t = TextureGen::RoundedRect(40, 20, 6, Color::White());
  EXPECT_EQ(t->width, 40);
  EXPECT_EQ(t->height, 20);
  EXPECT_FALSE(t->HasPixels());
  const std::uint32_t version = t->version;
  ExpectColor(t->GetPixel(20, 10), Color::White());
  EXPECT_TRUE(t->HasPixels());
  EXPECT_EQ(t->version, version) << "making the pixels is no change a renderer must upload again";
  EXPECT_EQ(t->Pixels().size(), 40u * 20u * 4u);

  // A painter draws on a clear texture of its size, and a write before any read still lands on its picture.
  int paints = 0;
  auto p = Texture::Painted(4, 3, [&paints](Texture& tex) {
    ++paints;
    ExpectColor(tex.GetPixel(3, 2), Color::Clear());
    tex.SetPixel(0, 0, Color::Red());
  });
  p->SetPixel(1, 0, Color::Blue());
  ExpectColor(p->GetPixel(0, 0), Color::Red());
  ExpectColor(p->GetPixel(1, 0), Color::Blue());
  (void)p->Pixels();
  EXPECT_EQ(paints, 1);
  // Pixels set outright replace the painter.
  auto q = Texture::Painted(2, 2, [](Texture&) { ADD_FAILURE() << "painted after its pixels were set"; });
  q->SetPixels(1, 1, {1, 2, 3, 4});
  EXPECT_EQ(q->width, 1);
  EXPECT_EQ(q->Pixels(), (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

TEST(TextureGen, PixelsAsPaintedMayBeGivenBackAndComeBackTheSame) {
  int paints = 0;
  auto t = Texture::Painted(5, 3, [&paints](Texture& tex) {
    ++paints;
    for (int y = 0; y < tex.height; ++y)
      for (int x = 0; x < tex.width; ++x) tex.SetPixel(x, y, Color(x / 4.f, y / 2.f, 0.5f, 1.f));
  });
  EXPECT_FALSE(t->DropPaintedPixels()) << "nothing painted yet";
  const std::vector<std::uint8_t> painted = t->Pixels();
  const std::uint32_t version = t->version;
  EXPECT_TRUE(t->AsPainted()) << "the painter's own writes leave the pixels as painted";
  EXPECT_TRUE(t->DropPaintedPixels());
  EXPECT_FALSE(t->HasPixels());
  EXPECT_EQ(t->Pixels(), painted);
  EXPECT_EQ(paints, 2);
  EXPECT_EQ(t->version, version) << "painted again is no change a renderer must upload again";
  // Given back again and read through a single pixel: painted once more, the same.
  EXPECT_TRUE(t->DropPaintedPixels());
  ExpectColor(t->GetPixel(4, 2), Color(1.f, 1.f, 0.5f, 1.f));
  EXPECT_EQ(paints, 3);
}

TEST(TextureGen, PixelsChangedSincePaintingAreKept) {
  auto painted = [] {
    return Texture::Painted(4, 4, [](Texture& tex) {
      for (int x = 0; x < tex.width; ++x) tex.SetPixel(x, 0, Color::Red());
    });
  };
  struct Case {
    const char* what;
    std::function<void(Texture&)> change;
  };
  const Case cases[] = {
      {"a pixel set", [](Texture& t) { t.SetPixel(1, 1, Color::Blue()); }},
      {"a pixel set outside the texture", [](Texture& t) { t.SetPixel(9, 9, Color::Blue()); }},
      {"pixels set outright", [](Texture& t) { t.SetPixels(1, 1, {1, 2, 3, 4}); }},
      {"a resize", [](Texture& t) { t.Resize(2, 2); }},
  };
  for (const Case& c : cases) {
    auto t = painted();
    c.change(*t);
    const std::vector<std::uint8_t> now = t->Pixels();
    EXPECT_FALSE(t->AsPainted()) << c.what;
    EXPECT_FALSE(t->DropPaintedPixels()) << c.what;
    EXPECT_TRUE(t->HasPixels()) << c.what;
    EXPECT_EQ(t->Pixels(), now) << c.what;
  }
  // A change made before the first read lands on the painted picture, and that one is kept too.
  auto early = painted();
  early->SetPixel(2, 3, Color::Green());
  EXPECT_FALSE(early->DropPaintedPixels());
  ExpectColor(early->GetPixel(2, 3), Color::Green());
  ExpectColor(early->GetPixel(0, 0), Color::Red());
}
