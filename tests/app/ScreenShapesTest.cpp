// The menu and a race in real windows of every shape (phone portrait, tall phone, desktop landscape, a 1:2
// phone and a 3:4 tablet, the last two scaled down to fit the virtual display): the title, the start control and both bottom buttons
// lie wholly inside the window and show their colours there, the race's HUD does too, and no other interface
// element overlaps the HUD. It needs a display (make test runs under xvfb-run) and skips without one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/image/Png.h"
#include "engine/platform/Backend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIDriver.h"
#include "engine/ui/UIRect.h"
#include "framework/config/KXLang.h"
#include "framework/platform/KXInterface.h"
#include "game/progression/GamePref.h"
#include "game/race/GameKernel.h"
#include "scenes/Art/Art.h"
#include "scenes/Boot.h"
#include "scenes/GameScenes.h"
#include "tests/app/MenuWindow.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

struct Shot {
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  // Screen pixels, bottom-left origin.
  Color At(int x, int y) const {
    const size_t row = static_cast<size_t>(h - 1 - y);
    const std::uint8_t* p = &px[(row * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1};
  }
  // The share of the rectangle's pixels close to c.
  float Share(const Rect2& r, Color c, float tol = 0.12f) const {
    int n = 0, all = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x, ++all) {
        const Color p = At(x, y);
        n += std::fabs(p.r - c.r) < tol && std::fabs(p.g - c.g) < tol && std::fabs(p.b - c.b) < tol;
      }
    return all ? static_cast<float>(n) / static_cast<float>(all) : 0.f;
  }
};

Rect2 ScreenRectOf(const char* path) {
  SceneObject* o = Find(path);
  EXPECT_NE(o, nullptr) << path;
  auto* r = o ? o->GetBehaviour<UIRect>() : nullptr;
  return r ? r->ScreenRect() : Rect2{};
}

::testing::AssertionResult Inside(const char* path, const Rect2& r, int w, int h) {
  if (r.width <= 0 || r.height <= 0) return ::testing::AssertionFailure() << path << " has no area";
  // Half a pixel of rounding at the edges.
  if (r.x < -0.5f || r.y < -0.5f || r.x + r.width > static_cast<float>(w) + 0.5f ||
      r.y + r.height > static_cast<float>(h) + 0.5f)
    return ::testing::AssertionFailure() << path << " at (" << r.x << ", " << r.y << ") size " << r.width << " x "
                                         << r.height << " leaves the " << w << " x " << h << " window";
  return ::testing::AssertionSuccess();
}

// The middle band of a rectangle, away from its rounded corners and its caption.
Rect2 Band(const Rect2& r, float fx0, float fx1) {
  return {r.x + r.width * fx0, r.y + r.height * 0.3f, r.width * (fx1 - fx0), r.height * 0.4f};
}

bool Intersects(const Rect2& a, const Rect2& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Every drawn interface element of a screen-space canvas outside `skip`, with its rectangle in pixels.
void Drawn(SceneObject* o, const SceneObject* skip, std::vector<std::pair<std::string, Rect2>>& out) {
  if (!o->ActiveInHierarchy() || o == skip) return;
  auto* g = o->GetBehaviour<Graphic>();
  auto* r = o->GetBehaviour<UIRect>();
  if (g && r && g->color.a > 0.01f && g->IsActiveAndEnabled()) {
    Canvas* c = r->RootCanvas();
    if (c && c->IsScreenSpace()) out.emplace_back(o->Path(), r->ScreenRect());
  }
  for (size_t i = 0; i < o->ChildCount(); ++i) Drawn(o->Child(i), skip, out);
}

struct Size {
  int w, h;
  const char* name;
};
void PrintTo(const Size& s, std::ostream* os) { *os << s.w << "x" << s.h; }

class ScreenShapes : public ::testing::TestWithParam<Size> {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run (make test does)";
  }
  Shot Capture(Engine& e) {
    Shot s;
    std::string err;
    const std::string path = dir_.File(std::string(GetParam().name) + ".png");
    EXPECT_TRUE(e.GetBackend().Capture(path, err)) << err;
    EXPECT_TRUE(ReadPng(path, s.w, s.h, s.px, err)) << err;
    return s;
  }
  testing_support::TempDir dir_;
};

}  // namespace

TEST_P(ScreenShapes, TheMenuAndTheRaceFitTheWindow) {
  const Size size = GetParam();
  std::unique_ptr<Engine> window;
  std::string err;
  ASSERT_TRUE(testing_support::OpenMenuWindow(window, dir_.Path(), size.w, size.h, err)) << err;
  Engine& e = *window;
  ASSERT_EQ(Device::ScreenWidth(), size.w);
  ASSERT_EQ(Device::ScreenHeight(), size.h);

  Shot menu = Capture(e);
  ASSERT_EQ(menu.w, size.w);
  const Rect2 title = ScreenRectOf("Canvas/main/Top/Title");
  const Rect2 start = ScreenRectOf("Canvas/main/Setup/Start");
  const Rect2 shop = ScreenRectOf("Canvas/main/Setup/Shop");
  const Rect2 levelUp = ScreenRectOf("Canvas/main/Setup/LevelUp");
  EXPECT_TRUE(Inside("Title", title, size.w, size.h));
  EXPECT_TRUE(Inside("Start", start, size.w, size.h));
  EXPECT_TRUE(Inside("Shop", shop, size.w, size.h));
  EXPECT_TRUE(Inside("LevelUp", levelUp, size.w, size.h));
  // By their pixels: the title's white letters, each control's colour beside its caption.
  EXPECT_GT(menu.Share(title, Color::White(), 0.08f), 0.05f);
  EXPECT_GT(menu.Share(Band(start, 0.05f, 0.15f), scenes::art::Art::kAccent), 0.6f);
  EXPECT_GT(menu.Share(Band(shop, 0.05f, 0.15f), scenes::art::Art::kSky), 0.6f);
  EXPECT_GT(menu.Share(Band(levelUp, 0.85f, 0.95f), scenes::art::Art::kMint), 0.6f);
  // The two bottom buttons sit side by side above the reserved banner strip, clear of the start control.
  EXPECT_FALSE(Intersects(shop, levelUp));
  EXPECT_FALSE(Intersects(start, shop));
  const float scale = std::min(static_cast<float>(size.w) / 720.f, static_cast<float>(size.h) / 1280.f);
  EXPECT_GE(std::min(shop.y, levelUp.y), 120.f * scale - 1.f);

  // A race: the HUD is on screen and nothing of the interface lies over it.
  GameKernel* k = GameKernel::Find();
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(UIDriver::Tap(Find("Canvas/main/Setup/Start"), &err)) << err;
  for (int i = 0; i < 600 && k->Gc != GameCondition::Game; ++i) e.Step();
  ASSERT_EQ(k->Gc, GameCondition::Game);
  for (int i = 0; i < 40; ++i) e.Step();  // the HUD slides in
  Shot race = Capture(e);
  const Rect2 hud = ScreenRectOf("Canvas/Game/RankinSlipe/Back");
  EXPECT_TRUE(Inside("HUD", hud, size.w, size.h));
  EXPECT_TRUE(Inside("Rank", ScreenRectOf("Canvas/Game/RankinSlipe/Rank"), size.w, size.h));
  EXPECT_TRUE(Inside("Track", ScreenRectOf("Canvas/Game/RankinSlipe/TrackRow/Track"), size.w, size.h));
  EXPECT_GT(race.Share(ScreenRectOf("Canvas/Game/RankinSlipe/Rank"), scenes::art::Art::kGold, 0.15f), 0.01f);
  std::vector<std::pair<std::string, Rect2>> others;
  SceneObject* hudGroup = Find("Canvas/Game/RankinSlipe");
  for (Scene* s : e.Scenes().Loaded())
    for (size_t i = 0; i < s->RootCount(); ++i) Drawn(s->Root(i), hudGroup, others);
  if (Scene* p = e.Scenes().Persistent())
    for (size_t i = 0; i < p->RootCount(); ++i) Drawn(p->Root(i), hudGroup, others);
  for (const auto& [path, r] : others) EXPECT_FALSE(Intersects(r, hud)) << path << " overlaps the HUD";
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenShapes,
                         ::testing::Values(Size{450, 800, "Phone450x800"}, Size{450, 1000, "Tall450x1000"},
                                           Size{800, 600, "Desktop800x600"}, Size{500, 1000, "Phone1080x2160Scaled"},
                                           Size{768, 1024, "Tablet1536x2048Half"}),
                         [](const ::testing::TestParamInfo<Size>& i) { return std::string(i.param.name); });
