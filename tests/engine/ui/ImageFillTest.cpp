// Filled images: which points of the rectangle are drawn for horizontal, vertical and radial fills, and that
// the geometry handed to a renderer covers exactly the filled part.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"

using namespace engine;

namespace {
struct FillCase {
  const char* name;
  FillMethod method;
  int origin;
  bool clockwise;
  float fill;
  Vec2 inside, outside;
};

const FillCase kFills[] = {
    {"radial bottom cw", FillMethod::Radial360, 0, true, 0.5f, {0.1f, 0.5f}, {0.9f, 0.5f}},
    {"radial bottom ccw", FillMethod::Radial360, 0, false, 0.5f, {0.9f, 0.5f}, {0.1f, 0.5f}},
    {"radial top cw", FillMethod::Radial360, 2, true, 0.5f, {0.9f, 0.5f}, {0.1f, 0.5f}},
    {"radial left cw", FillMethod::Radial360, 3, true, 0.5f, {0.5f, 0.9f}, {0.5f, 0.1f}},
    {"radial right cw", FillMethod::Radial360, 1, true, 0.5f, {0.5f, 0.1f}, {0.5f, 0.9f}},
    {"radial right cw quarter", FillMethod::Radial360, 1, true, 0.25f, {0.8f, 0.2f}, {0.2f, 0.2f}},
    {"radial bottom ccw quarter", FillMethod::Radial360, 0, false, 0.25f, {0.8f, 0.2f}, {0.8f, 0.8f}},
    {"horizontal left", FillMethod::Horizontal, 0, true, 0.3f, {0.2f, 0.5f}, {0.4f, 0.5f}},
    {"horizontal right", FillMethod::Horizontal, 1, true, 0.3f, {0.8f, 0.5f}, {0.6f, 0.5f}},
    {"vertical bottom", FillMethod::Vertical, 0, true, 0.6f, {0.5f, 0.5f}, {0.5f, 0.7f}},
    {"vertical top", FillMethod::Vertical, 1, true, 0.6f, {0.5f, 0.5f}, {0.5f, 0.3f}},
};

void MakeFilled(Image& im, const FillCase& c) {
  im.type = ImageType::Filled;
  im.fillMethod = c.method;
  im.fillOrigin = c.origin;
  im.fillClockwise = c.clockwise;
  im.SetFillAmount(c.fill);
}

// Area of the mesh in normalised space, and whether every triangle's centroid is a drawn point.
float MeshArea(const Image& im, bool& centroidsDrawn) {
  UIMesh m;
  im.BuildGeometry(m);
  float area = 0;
  centroidsDrawn = true;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Vec2 a = m.vertices[m.indices[i]].uv, b = m.vertices[m.indices[i + 1]].uv, c = m.vertices[m.indices[i + 2]].uv;
    float t = std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    area += t;
    if (t > 1e-6f && !im.IsDrawnAt((a + b + c) / 3.f)) centroidsDrawn = false;
  }
  return area;
}

// The drawn share of the square, by sampling the point test on a grid.
float SampledArea(const Image& im) {
  const int n = 300;
  int drawn = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      if (im.IsDrawnAt({(x + 0.5f) / n, (y + 0.5f) / n})) ++drawn;
  return static_cast<float>(drawn) / (n * n);
}
}  // namespace

TEST(ImageFill, PointsInsideAndOutsideTheFill) {
  for (auto& c : kFills) {
    Image im;
    MakeFilled(im, c);
    EXPECT_TRUE(im.IsDrawnAt(c.inside)) << c.name;
    EXPECT_FALSE(im.IsDrawnAt(c.outside)) << c.name;
  }
}

TEST(ImageFill, EmptyFullAndOutOfRangeAmounts) {
  Image im;
  MakeFilled(im, kFills[0]);
  im.SetFillAmount(0);
  EXPECT_FALSE(im.IsDrawnAt({0.1f, 0.5f}));
  im.SetFillAmount(1.7f);
  EXPECT_EQ(im.FillAmount(), 1);
  EXPECT_TRUE(im.IsDrawnAt({0.9f, 0.5f}));
  im.SetFillAmount(std::nanf(""));
  EXPECT_EQ(im.FillAmount(), 0);
  im.type = ImageType::Simple;  // a simple image ignores the amount
  EXPECT_TRUE(im.IsDrawnAt({0.9f, 0.5f}));
  EXPECT_FALSE(im.IsDrawnAt({1.1f, 0.5f}));
}

TEST(ImageFill, GeometryCoversExactlyTheFilledPart) {
  // The mesh covers what the point test calls drawn (linear fills: exactly the amount).
  const float amounts[] = {0.1f, 0.25f, 0.3f, 0.5f, 0.62f, 0.9f, 1.f};
  for (auto& c : kFills) {
    for (float f : amounts) {
      Image im;
      MakeFilled(im, c);
      im.SetFillAmount(f);
      bool drawn = false;
      float area = MeshArea(im, drawn);
      EXPECT_NEAR(area, SampledArea(im), 0.005f) << c.name << " at " << f;
      bool exact = c.method != FillMethod::Radial360 || f == 0.25f || f == 0.5f || f == 1.f;
      if (exact) {
        EXPECT_NEAR(area, f, 1e-5f) << c.name << " at " << f;
      }
      EXPECT_TRUE(drawn) << c.name << " at " << f;
    }
  }
  Image empty;
  MakeFilled(empty, kFills[0]);
  empty.SetFillAmount(0);
  UIMesh m;
  empty.BuildGeometry(m);
  EXPECT_TRUE(m.indices.empty());
}
