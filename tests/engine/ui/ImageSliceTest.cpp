// Sliced images: the corners keep their size in canvas units (the frame over the texels per unit) on a
// rectangle of any size, shrink alike on both axes when the rectangle is smaller than its frame, and the nine
// cells tile the rectangle (or a linear fill's part of it) with the sprite's texture coordinates at the
// frame's lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/Image.h"
#include "tests/engine/ui/UITestScene.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

struct SliceCase {
  const char* name;
  int texW, texH;
  SliceFrame frame;
  float texelsPerUnit;
  Vec2 size;
  // The column and row lines from the rectangle's left and bottom edges (canvas units), and the texture
  // coordinates at them (0..1 across the sprite, v from the bottom).
  std::vector<float> xs, ys, us, vs;
  // A linear fill cuts the cells at its end (the radial method leaves a sliced image whole).
  FillMethod method = FillMethod::Radial360;
  int origin = 0;
  float fill = 1;
};

const SliceCase kCases[] = {
    {"corners at their own size", 40, 40, {10, 10, 10, 10}, 2, {200, 100},
     {0, 5, 195, 200}, {0, 5, 95, 100}, {0, 0.25f, 0.75f, 1}, {0, 0.25f, 0.75f, 1}},
    {"the same corners on a tall card", 40, 40, {10, 10, 10, 10}, 2, {60, 400},
     {0, 5, 55, 60}, {0, 5, 395, 400}, {0, 0.25f, 0.75f, 1}, {0, 0.25f, 0.75f, 1}},
    {"a frame of four depths", 64, 32, {8, 4, 16, 12}, 1, {100, 30},
     {0, 8, 84, 100}, {0, 4, 18, 30}, {0, 0.125f, 0.75f, 1}, {0, 0.125f, 0.625f, 1}},
    // Narrower than its frame: both axes shrink by 8 / 10, the middle column vanishes and the corners stay
    // as wide as they are high (a fully rounded end).
    {"narrower than its frame", 40, 40, {10, 10, 10, 10}, 2, {8, 100},
     {0, 4, 8}, {0, 4, 96, 100}, {0, 0.25f, 0.75f, 1}, {0, 0.25f, 0.75f, 1}},
    {"lower than its frame", 40, 40, {10, 10, 10, 10}, 1, {300, 10},
     {0, 5, 295, 300}, {0, 5, 10}, {0, 0.25f, 0.75f, 1}, {0, 0.25f, 0.75f, 1}},
    // A frame deeper than the sprite is cut to it, in proportion.
    {"a frame deeper than its sprite", 20, 20, {15, 5, 15, 5}, 1, {100, 100},
     {0, 10, 90, 100}, {0, 5, 95, 100}, {0, 0.5f, 1}, {0, 0.25f, 0.75f, 1}},
    {"no frame: one quad", 40, 40, {0, 0, 0, 0}, 2, {200, 100}, {0, 200}, {0, 100}, {0, 1}, {0, 1}},
    // A bar a quarter full from the left ends in its middle column, at the texel its line falls on.
    {"a quarter from the left", 40, 40, {10, 10, 10, 10}, 2, {200, 100},
     {0, 5, 50}, {0, 5, 95, 100}, {0, 0.25f, 0.25f + 0.5f * 45 / 190}, {0, 0.25f, 0.75f, 1},
     FillMethod::Horizontal, 0, 0.25f},
    {"a quarter from the right", 40, 40, {10, 10, 10, 10}, 2, {200, 100},
     {150, 195, 200}, {0, 5, 95, 100}, {0.25f + 0.5f * 145 / 190, 0.75f, 1}, {0, 0.25f, 0.75f, 1},
     FillMethod::Horizontal, 1, 0.25f},
    {"within the first corner", 40, 40, {10, 10, 10, 10}, 2, {200, 100},
     {0, 2}, {0, 5, 95, 100}, {0, 0.1f}, {0, 0.25f, 0.75f, 1}, FillMethod::Horizontal, 0, 0.01f},
    {"half from the bottom", 40, 40, {10, 10, 10, 10}, 2, {200, 100},
     {0, 5, 195, 200}, {0, 5, 50}, {0, 0.25f, 0.75f, 1}, {0, 0.25f, 0.5f}, FillMethod::Vertical, 0, 0.5f},
    {"radial: whole", 40, 40, {10, 10, 10, 10}, 2, {200, 100},
     {0, 5, 195, 200}, {0, 5, 95, 100}, {0, 0.25f, 0.75f, 1}, {0, 0.25f, 0.75f, 1}, FillMethod::Radial360, 0, 0.3f},
};

SpriteRef MakeSprite(const SliceCase& c) {
  auto tex = std::make_shared<Texture>();
  tex->Resize(c.texW, c.texH);
  auto s = std::make_shared<Sprite>();
  s->texture = tex;
  s->slice = c.frame;
  s->texelsPerUnit = c.texelsPerUnit;
  return s;
}

// The distinct values, in order.
std::vector<float> Lines(const UIMesh& m, Vec2 UIVertex::*part, float Vec2::*axis, float origin) {
  std::vector<float> out;
  for (const UIVertex& v : m.vertices) {
    const float x = (v.*part).*axis - origin;
    if (std::none_of(out.begin(), out.end(), [&](float o) { return std::fabs(o - x) < 1e-3f; })) out.push_back(x);
  }
  std::sort(out.begin(), out.end());
  return out;
}

void ExpectLines(const std::vector<float>& got, const std::vector<float>& want, const char* what, const char* name) {
  ASSERT_EQ(got.size(), want.size()) << name << ": " << what;
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-3f) << name << ": " << what << " " << i;
}

}  // namespace

TEST(ImageSlice, CornersKeepTheirSizeAndTheCellsTileTheRectangleOrItsFill) {
  TestWorld world;
  std::vector<Image*> images;
  world.LoadScene("ui", [&](Scene& s) {
    SceneObject* canvas = uitest::MakeCanvas(s, "Canvas");
    for (const SliceCase& c : kCases) {
      Image* im = uitest::AddImage(canvas, c.name, {0, 0}, c.size);
      im->type = ImageType::Sliced;
      im->sprite = MakeSprite(c);
      im->fillMethod = c.method;
      im->fillOrigin = c.origin;
      im->SetFillAmount(c.fill);
      images.push_back(im);
    }
  });
  world.Step();
  for (size_t k = 0; k < std::size(kCases); ++k) {
    const SliceCase& c = kCases[k];
    const Image& im = *images[k];
    const Rect2 r = im.Rect()->LocalRect();
    UIMesh m;
    im.BuildGeometry(m);
    ExpectLines(Lines(m, &UIVertex::position, &Vec2::x, r.x), c.xs, "columns", c.name);
    ExpectLines(Lines(m, &UIVertex::position, &Vec2::y, r.y), c.ys, "rows", c.name);
    ExpectLines(Lines(m, &UIVertex::uv, &Vec2::x, 0), c.us, "u", c.name);
    ExpectLines(Lines(m, &UIVertex::uv, &Vec2::y, 0), c.vs, "v", c.name);
    // The triangles cover the rectangle once: their areas add up to it and each centre is a drawn point.
    float area = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      const Vec2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                 d = m.vertices[m.indices[i + 2]].position;
      const float t = ((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x)) * 0.5f;
      EXPECT_LT(t, 0.f) << c.name << ": every triangle winds the same way, as a simple image's do";
      area += std::fabs(t);
      const Vec2 centre = (a + b + d) / 3.f;
      EXPECT_TRUE(im.IsDrawnAt({(centre.x - r.x) / r.width, (centre.y - r.y) / r.height})) << c.name;
    }
    const float shown = c.method == FillMethod::Radial360 ? 1.f : c.fill;
    EXPECT_NEAR(area, r.width * r.height * shown, r.width * r.height * 1e-4f) << c.name;
  }
}

TEST(ImageSlice, TheCornersOfASlicedCardAreSquareWhateverItsShape) {
  // A rounded card's corner cell: as wide as it is high on a wide card, a tall one and one smaller than its
  // frame, so its quarter circle is never drawn as a quarter ellipse.
  TestWorld world;
  std::vector<Image*> images;
  const Vec2 sizes[] = {{640, 1010}, {560, 130}, {1200, 60}, {30, 30}, {100, 24}};
  world.LoadScene("ui", [&](Scene& s) {
    SceneObject* canvas = uitest::MakeCanvas(s, "Canvas");
    auto tex = std::make_shared<Texture>();
    tex->Resize(332, 332);
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = tex;
    sprite->slice = {162, 162, 162, 162};
    sprite->texelsPerUnit = 2;
    for (Vec2 size : sizes) {
      Image* im = uitest::AddImage(canvas, "Card", {0, 0}, size);
      im->type = ImageType::Sliced;
      im->sprite = sprite;
      images.push_back(im);
    }
  });
  world.Step();
  for (size_t k = 0; k < images.size(); ++k) {
    UIMesh m;
    images[k]->BuildGeometry(m);
    const Rect2 r = images[k]->Rect()->LocalRect();
    const auto xs = Lines(m, &UIVertex::position, &Vec2::x, r.x), ys = Lines(m, &UIVertex::position, &Vec2::y, r.y);
    ASSERT_GE(xs.size(), 3u);
    ASSERT_GE(ys.size(), 3u);
    const float expected = std::min({81.f, sizes[k].x / 2, sizes[k].y / 2});
    EXPECT_NEAR(xs[1], expected, 1e-3f) << sizes[k].x << " x " << sizes[k].y;
    EXPECT_NEAR(ys[1], expected, 1e-3f) << sizes[k].x << " x " << sizes[k].y;
  }
}
