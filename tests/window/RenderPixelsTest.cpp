// The windowed renderer under a real (virtual) display: a small scene is drawn, captured to PNG and read
// back, and each element's colour must appear where it was placed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <tuple>

#include "engine/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/image/Png.h"
#include "engine/platform/Backend.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorCorrection.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshGen.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  // Screen pixels, bottom-left origin.
  Color At(int x, int y) const {
    int row = h - 1 - y;
    const std::uint8_t* p = &px[(static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1};
  }
  // How many pixels within r of (x, y) are close to c.
  int CountNear(int x, int y, int r, Color c, float tol = 0.2f) const {
    int n = 0;
    for (int yy = std::max(0, y - r); yy <= std::min(h - 1, y + r); ++yy)
      for (int xx = std::max(0, x - r); xx <= std::min(w - 1, x + r); ++xx) {
        Color p = At(xx, yy);
        if (std::fabs(p.r - c.r) < tol && std::fabs(p.g - c.g) < tol && std::fabs(p.b - c.b) < tol) ++n;
      }
    return n;
  }
};

SceneObject* Ball(Scene& s, const char* name, Vec3 pos, Color c) {
  SceneObject* o = s.CreateObject(name);
  o->SetPosition(pos);
  auto mat = std::make_shared<Material>(name, c);
  mat->SetUnlit(true);
  o->AddBehaviour<MeshRenderer>(MeshGen::SharedSphere(0.8f), mat);
  return o;
}

UIRect* Place(SceneObject* parent, const char* name, Vec2 pos, Vec2 size) {
  SceneObject* o = parent->AddChild(name);
  auto* r = o->AddBehaviour<UIRect>();
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(pos);
  return r;
}

Text* Label(SceneObject* canvas, const char* name, const char* text, Vec2 pos, int size, Color c) {
  auto* t = Place(canvas, name, pos, {600, 120})->Object()->AddBehaviour<Text>(text);
  t->fontSize = size;
  t->alignment = TextAlignment::MiddleCenter;
  t->color = c;
  return t;
}

class Mover : public Behaviour {
 public:
  void Update() override { Object()->SetPosition(Object()->Position() + Vec3{0.02f, 0, 0}); }
};

}  // namespace

class WindowRender : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run (make test does)";
  }
  // Opens a window, builds the scene in it, draws five frames and reads the picture back (empty on failure).
  // The engine stays up, so that the scene's cameras can still place points on the picture.
  Picture Draw(const std::string& name, const std::function<void(Scene&)>& build) {
    EngineConfig cfg;
    cfg.dataDir = dir_.Path();
    engine_ = std::make_unique<Engine>(cfg, MakeWindowBackend(WindowOptions{}));
    std::string err;
    Picture img;
    if (!engine_->Start(err)) {
      ADD_FAILURE() << err;
      return img;
    }
    engine_->Scenes().Register(name, build);
    if (!engine_->Scenes().Load(name)) {
      ADD_FAILURE() << "the scene " << name << " did not load";
      return img;
    }
    engine_->Run(5);
    const std::string shot = dir_.File(name + ".png");
    if (!engine_->GetBackend().Capture(shot, err) || !ReadPng(shot, img.w, img.h, img.px, err)) ADD_FAILURE() << err;
    return img;
  }
  // The scene's main camera at `pos`, looking along +z over `background`.
  static Camera* MainCamera(Scene& s, Vec3 pos, Color background) {
    SceneObject* co = s.CreateObject("Cam");
    co->SetTag("MainCamera");
    co->SetPosition(pos);
    Camera* cam = co->AddBehaviour<Camera>();
    cam->SetBackgroundColor(background);
    return cam;
  }
  testing_support::TempDir dir_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(WindowRender, EachElementShowsItsColourWhereItWasPlaced) {
  EngineConfig cfg;
  cfg.dataDir = dir_.Path();
  cfg.seed = 1;
  cfg.seeded = true;
  WindowOptions wo;
  Engine e(cfg, MakeWindowBackend(wo));
  std::string err;
  ASSERT_TRUE(e.Start(err)) << err;

  Camera* cam = nullptr;
  Camera* grey = nullptr;
  e.Scenes().Register("pixels", [&](Scene& s) {
    SceneObject* co = s.CreateObject("Cam");
    co->SetTag("MainCamera");
    co->SetPosition({0, 0, -10});
    cam = co->AddBehaviour<Camera>();
    cam->SetBackgroundColor({0.05f, 0.05f, 0.1f});

    SceneObject* lo = s.CreateObject("Light");
    lo->SetEulerAngles({30, 20, 0});
    lo->AddBehaviour<Light>(Color::White(), 1.0f);

    SceneObject* tube = s.CreateObject("Tube");
    tube->SetPosition({0, 0, -5});
    auto tubeMat = std::make_shared<Material>("tube", Color{0.2f, 0.8f, 0.3f});
    tube->AddBehaviour<MeshRenderer>(MeshGen::SharedTube(6.f, 60.f, 32), tubeMat);

    Ball(s, "Red", {-1.5f, -1.5f, 0}, {1, 0, 0});
    Ball(s, "Blue", {1.5f, -1.5f, 0}, {0, 0, 1});

    SceneObject* tr = s.CreateObject("Trail");
    tr->SetPosition({-2.0f, 1.5f, 0});
    auto* trail = tr->AddBehaviour<TrailRenderer>();
    trail->time = 5;
    trail->startWidth = trail->endWidth = 0.5f;
    trail->colorGradient = Gradient::Between({1, 1, 0}, {1, 1, 0});
    tr->AddBehaviour<Mover>();

    SceneObject* fx = s.CreateObject("Burst");
    fx->SetPosition({2.0f, 2.0f, 0});
    auto* ps = fx->AddBehaviour<ParticleSystem>();
    ps->main.loop = false;
    ps->main.duration = 1;
    ps->main.startLifetime = 100.f;
    ps->main.startSpeed = 0.f;
    ps->main.startSize = 0.6f;
    ps->main.startColor = {1, 0, 1};
    ps->emission.rateOverTime = 0;
    ps->emission.bursts = {ParticleBurst{0, 30, 1, 0.01f}};
    ps->shape.type = ParticleShapeType::Sphere;
    ps->shape.radius = 0.2f;

    // The interface: an English and a Chinese label, a radial image filled halfway.
    SceneObject* canvas = s.CreateObject("Canvas");
    canvas->AddBehaviour<UIRect>();
    canvas->AddBehaviour<Canvas>();
    canvas->AddBehaviour<CanvasScaler>();
    Label(canvas, "English", "Velmora", {0, 500}, 70, {1, 0.5f, 0});
    Label(canvas, "Chinese", "赛车游戏", {0, 380}, 80, {0, 1, 1});
    auto* radial = Place(canvas, "Radial", {0, -450}, {200, 200})->Object()->AddBehaviour<Image>();
    radial->type = ImageType::Filled;
    radial->fillMethod = FillMethod::Radial360;
    radial->SetFillOrigin(FillOrigin360::Bottom);
    radial->SetFillAmount(0.5f);

    // A second camera in the bottom-right corner looks at the red ball through a full desaturation.
    SceneObject* go = s.CreateObject("GreyCam");
    go->SetPosition({-1.5f, -1.5f, -4});
    grey = go->AddBehaviour<Camera>();
    grey->SetDepth(1);
    grey->SetRect({0.7f, 0.0f, 0.3f, 0.2f});
    go->AddBehaviour<ColorCorrection>(0.0f);
  });
  ASSERT_TRUE(e.Scenes().Load("pixels"));
  e.Run(60);
  // VELMORA_SHOT_DIR keeps the picture for a look.
  const char* keep = std::getenv("VELMORA_SHOT_DIR");
  const std::string shot = keep ? std::string(keep) + "/render-pixels.png" : dir_.File("shot.png");
  ASSERT_TRUE(e.GetBackend().Capture(shot, err)) << err;

  Picture img;
  ASSERT_TRUE(ReadPng(shot, img.w, img.h, img.px, err)) << err;
  ASSERT_EQ(img.w, 450);
  ASSERT_EQ(img.h, 800);
  auto screen = [&](Vec3 world) {
    Vec3 p = cam->WorldToScreenPoint(world);
    return std::pair<int, int>{static_cast<int>(p.x), static_cast<int>(p.y)};
  };
  auto [rx, ry] = screen({-1.5f, -1.5f, 0});
  auto [bx, by] = screen({1.5f, -1.5f, 0});
  auto [px, py] = screen({2.0f, 2.0f, 0});
  auto [tx, ty] = screen({-1.0f, 1.5f, 0});
  EXPECT_GT(img.CountNear(rx, ry, 6, {1, 0, 0}), 60) << "red ball";
  EXPECT_GT(img.CountNear(bx, by, 6, {0, 0, 1}), 60) << "blue ball";
  EXPECT_GT(img.CountNear(px, py, 8, {1, 0, 1}, 0.35f), 20) << "particle burst";
  EXPECT_GT(img.CountNear(tx, ty, 6, {1, 1, 0}), 20) << "trail";
  // The tube wall fills the screen's edges, lit green.
  Color wall = img.At(10, 400);
  EXPECT_GT(wall.g, wall.r + 0.1f) << "tube";
  EXPECT_GT(wall.g, wall.b + 0.1f) << "tube";
  // Labels at the top (canvas 720 x 1280 scaled to 450 x 800: 0.625 pixels per unit).
  EXPECT_GT(img.CountNear(225, 400 + static_cast<int>(500 * 0.625f), 40, {1, 0.5f, 0}, 0.15f), 80) << "English label";
  EXPECT_GT(img.CountNear(225, 400 + static_cast<int>(380 * 0.625f), 40, {0, 1, 1}, 0.15f), 150) << "Chinese label";
  // Half of the radial image is filled: one side white, the other side shows what lies behind.
  const int iy = 400 - static_cast<int>(450 * 0.625f);
  const int whiteLeft = img.CountNear(225 - 30, iy, 10, Color::White(), 0.05f);
  const int whiteRight = img.CountNear(225 + 30, iy, 10, Color::White(), 0.05f);
  EXPECT_TRUE((whiteLeft > 400 && whiteRight == 0) || (whiteRight > 400 && whiteLeft == 0))
      << "radial fill: " << whiteLeft << " white on the left, " << whiteRight << " on the right";
  // The desaturated corner shows the red ball in grey: no pixel there is clearly red.
  int cx = static_cast<int>(450 * 0.85f), cy = static_cast<int>(800 * 0.1f);
  EXPECT_EQ(img.CountNear(cx, cy, 30, {1, 0, 0}, 0.3f), 0) << "desaturated camera";
  Color mid = img.At(cx, cy);
  EXPECT_NEAR(mid.r, mid.g, 0.03f);
  EXPECT_NEAR(mid.g, mid.b, 0.03f);
  EXPECT_GT(mid.r, 0.15f) << "the ball is there, in grey";
}

// An opaque strip of the interface across the window's bottom hides the world, which is then not drawn
// under it: the world must still show right up to the strip's edge, and through a strip that is not opaque.
TEST_F(WindowRender, TheWorldShowsUpToAnOpaqueStripAndThroughATranslucentOne) {
  EngineConfig cfg;
  cfg.dataDir = dir_.Path();
  WindowOptions wo;
  Engine e(cfg, MakeWindowBackend(wo));
  std::string err;
  ASSERT_TRUE(e.Start(err)) << err;
  e.Scenes().Register("strips", [&](Scene& s) {
    SceneObject* co = s.CreateObject("Cam");
    co->SetTag("MainCamera");
    co->AddBehaviour<Camera>()->SetBackgroundColor({0, 0, 0});
    auto wall = std::make_shared<Material>("wall", Color{0, 1, 0});
    wall->SetUnlit(true);
    s.CreateObject("Tube")->AddBehaviour<MeshRenderer>(MeshGen::SharedTube(6.f, 200.f, 32), wall);
    SceneObject* canvas = s.CreateObject("Canvas");
    canvas->AddBehaviour<UIRect>();
    canvas->AddBehaviour<Canvas>();
    canvas->AddBehaviour<CanvasScaler>();
    // Canvas units are 0.625 pixels: the bottom strip ends at 70.6 pixels, the top one starts 70.6 below the top.
    for (auto [name, edge, alpha] : {std::tuple{"Bottom", 0.f, 1.f}, std::tuple{"Top", 1.f, 0.5f}}) {
      auto* r = canvas->AddChild(name)->AddBehaviour<UIRect>();
      r->SetAnchors({0, edge}, {1, edge});
      r->SetPivot({0.5f, edge});
      r->SetSizeDelta({0, 113});
      r->Object()->AddBehaviour<Image>()->color = {0, 0, 1, alpha};
    }
  });
  ASSERT_TRUE(e.Scenes().Load("strips"));
  e.Run(3);
  const std::string shot = dir_.File("strips.png");
  ASSERT_TRUE(e.GetBackend().Capture(shot, err)) << err;
  Picture img;
  ASSERT_TRUE(ReadPng(shot, img.w, img.h, img.px, err)) << err;
  for (int x : {5, 225, 444}) {
    EXPECT_EQ(img.CountNear(x, 30, 0, {0, 0, 1}, 0.02f), 1) << "the opaque strip at x " << x;
    for (int y = 68; y <= 73; ++y) {
      Color c = img.At(x, y);
      EXPECT_TRUE(c.b > 0.98f || c.g > 0.98f) << "strip or wall, never the background, at " << x << ", " << y;
    }
    Color top = img.At(x, 800 - 30);
    EXPECT_NEAR(top.g, 0.5f, 0.02f) << "the wall through the translucent strip at x " << x;
    EXPECT_NEAR(top.b, 0.5f, 0.02f) << x;
  }
}

// A label draws in its own colour over what lies behind, and its glyphs' edges blend the two: every pixel of
// its rectangle lies between the background and the tint, anti-aliased steps included, with no box around it.
TEST_F(WindowRender, ALabelBlendsItsColourOverTheBackgroundAtItsEdges) {
  EngineConfig cfg;
  cfg.dataDir = dir_.Path();
  Engine e(cfg, MakeWindowBackend({}));
  std::string err;
  ASSERT_TRUE(e.Start(err)) << err;
  const Color back{0.1f, 0.2f, 0.6f}, ink{1.f, 0.9f, 0.1f};
  e.Scenes().Register("label", [&](Scene& s) {
    SceneObject* co = s.CreateObject("Cam");
    co->SetTag("MainCamera");
    co->AddBehaviour<Camera>()->SetBackgroundColor(back);
    SceneObject* canvas = s.CreateObject("Canvas");
    canvas->AddBehaviour<UIRect>();
    canvas->AddBehaviour<Canvas>();
    canvas->AddBehaviour<CanvasScaler>();
    Label(canvas, "Latin", "Wavy 1234", {0, 200}, 60, ink);
    Label(canvas, "Mixed", "金币 Coins", {0, -200}, 60, ink);
  });
  ASSERT_TRUE(e.Scenes().Load("label"));
  e.Run(3);
  const std::string shot = dir_.File("label.png");
  ASSERT_TRUE(e.GetBackend().Capture(shot, err)) << err;
  Picture img;
  ASSERT_TRUE(ReadPng(shot, img.w, img.h, img.px, err)) << err;
  // Canvas units are 0.625 pixels: each label's 600 x 120 rectangle is 375 x 75 pixels about its centre.
  for (auto [name, cy] : {std::pair{"Latin", 400 + 125}, std::pair{"Mixed", 400 - 125}}) {
    int covered = 0, edges = 0, off = 0;
    for (int y = cy - 37; y <= cy + 37; ++y)
      for (int x = 225 - 187; x <= 225 + 187; ++x) {
        const Color p = img.At(x, y);
        const float a = (p.r - back.r) / (ink.r - back.r);  // red moves the most between the two
        const float g = back.g + (ink.g - back.g) * a, b = back.b + (ink.b - back.b) * a;
        if (a < -0.02f || a > 1.02f || std::fabs(p.g - g) > 0.025f || std::fabs(p.b - b) > 0.025f) ++off;
        if (a > 0.95f) ++covered;
        else if (a > 0.1f) ++edges;
      }
    EXPECT_EQ(off, 0) << name << ": pixels that are no blend of the background and the label's colour";
    EXPECT_GT(covered, 400) << name << ": the glyphs in the label's colour";
    EXPECT_GT(edges, 150) << name << ": anti-aliased edges";
    EXPECT_LT(covered + edges, 375 * 75 / 3) << name << ": glyphs, not a filled box";
    EXPECT_EQ(img.CountNear(225, cy + 34, 0, back, 0.01f), 1) << name << ": the background above the glyphs";
  }
}

// A lit material with an overlay: where the overlay is clear the lit picture shows, where it is opaque its
// colour as it is (no light on it, as streaks on a wall), at its own tiling; the surface stays opaque.
TEST_F(WindowRender, AnOverlayShowsUnlitAtItsOwnTilingOverTheLitSurface) {
  Camera* cam = nullptr;
  const Picture img = Draw("overlay", [&](Scene& s) {
    cam = MainCamera(s, {0, 0, -10}, {0, 0, 1});
    SceneObject* lo = s.CreateObject("Light");
    lo->SetEulerAngles({60, 0, 0});
    lo->AddBehaviour<Light>(Color::White(), 0.3f);
    auto tex = std::make_shared<Texture>();
    tex->SetPixels(1, 1, {200, 200, 200, 255});
    // Read at twice the mesh's rate, the overlay's clear and red texels take turns over the quad's quarters.
    auto streak = std::make_shared<Texture>();
    streak->SetPixels(2, 1, {0, 0, 0, 0, 255, 0, 0, 255});
    auto mat = std::make_shared<Material>("wall", Color::White());
    mat->SetTexture(tex);
    mat->SetOverlay(streak, {2, 1});
    s.CreateObject("Quad")->AddBehaviour<MeshRenderer>(MeshGen::MakeQuad(8, 8), mat);
  });
  ASSERT_FALSE(img.px.empty());
  std::string seen;
  for (float x : {-3.f, -1.f, 1.f, 3.f}) {
    const Vec3 p = cam->WorldToScreenPoint({x, 0, 0});
    const Color c = img.At(static_cast<int>(p.x), static_cast<int>(p.y));
    const bool red = c.r > 0.97f && c.g < 0.03f && c.b < 0.03f;
    const bool lit = std::fabs(c.r - c.g) < 0.02f && std::fabs(c.g - c.b) < 0.02f && c.r > 0.1f;
    seen += red ? 'R' : lit ? 'L' : '?';
  }
  // Unlit red in two quarters; lit grey, not the background showing through, in the others.
  EXPECT_TRUE(seen == "LRLR" || seen == "RLRL") << seen;
}

// Fog goes by the depth along the camera's view: two surfaces at the same depth are as fogged in the middle of
// the view as near its edge, though the second is further from the eye.
TEST_F(WindowRender, FogGoesByTheDepthAlongTheView) {
  Camera* cam = nullptr;
  const Picture img = Draw("fog", [&](Scene& s) {
    cam = MainCamera(s, {0, 0, 0}, {0, 1, 0});
    RenderSettings& rs = RenderWorld::Get().Settings();
    rs.fog = true;
    rs.fogColor = {0, 0, 1, 1};
    rs.fogStartDistance = 0;
    rs.fogEndDistance = 20;
    auto red = std::make_shared<Material>("red", Color(1, 0, 0));
    red->SetUnlit(true);
    for (float y : {0.f, 5.f}) {
      SceneObject* q = s.CreateObject("Quad");
      q->SetPosition({0, y, 10});
      q->AddBehaviour<MeshRenderer>(MeshGen::MakeQuad(1, 1), red);
    }
  });
  RenderWorld::Get().Settings() = RenderSettings{};
  ASSERT_FALSE(img.px.empty());
  for (float y : {0.f, 5.f}) {
    const Vec3 p = cam->WorldToScreenPoint({0, y, 10});
    const Color c = img.At(static_cast<int>(p.x), static_cast<int>(p.y));
    // Half way into the fog; by the distance from the eye the upper one would show 0.44 of its red.
    EXPECT_NEAR(c.r, 0.5f, 0.02f) << "at height " << y;
    EXPECT_NEAR(c.b, 0.5f, 0.02f) << "at height " << y;
    EXPECT_NEAR(c.g, 0.f, 0.02f) << "at height " << y;
  }
}

// Vertex colours tint a mesh; colours that are all white (the generated shapes carry them) draw as none.
TEST_F(WindowRender, VertexColoursTintAndWhiteOnesDrawAsNone) {
  Camera* cam = nullptr;
  const Picture img = Draw("tints", [&](Scene& s) {
    cam = MainCamera(s, {0, 0, -10}, {0, 0, 0});
    auto grey = std::make_shared<Material>("grey", Color(0.8f, 0.8f, 0.8f));
    grey->SetUnlit(true);
    const Color tints[] = {Color::White(), Color(1, 0, 0), Color::White()};
    for (int i = 0; i < 3; ++i) {
      MeshRef quad = MeshGen::MakeQuad(1.5f, 1.5f);
      if (i == 2) quad->colors.clear();  // no colours at all
      else quad->colors.assign(quad->positions.size(), tints[i]);
      quad->MarkChanged();
      SceneObject* q = s.CreateObject("Quad");
      q->SetPosition({static_cast<float>(i - 1) * 2.f, 0, 0});
      q->AddBehaviour<MeshRenderer>(quad, grey);
    }
  });
  ASSERT_FALSE(img.px.empty());
  Color at[3];
  for (int i = 0; i < 3; ++i) {
    const Vec3 p = cam->WorldToScreenPoint({static_cast<float>(i - 1) * 2.f, 0, 0});
    at[i] = img.At(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  EXPECT_NEAR(at[0].r, 0.8f, 0.01f);
  EXPECT_NEAR(at[0].g, 0.8f, 0.01f);
  EXPECT_NEAR(at[1].r, 0.8f, 0.01f) << "red vertices keep the red";
  EXPECT_NEAR(at[1].g, 0.f, 0.01f) << "and take out the green";
  EXPECT_EQ(at[0].r, at[2].r);
  EXPECT_EQ(at[0].g, at[2].g);
}
