// World-space canvases: their rectangles live in world units under the object's transform (labels over a
// racer), and they take part in pointer events only through an event camera.
#include <gtest/gtest.h>

#include "engine/ui/UIDriver.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UITestScene.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
// Looks straight down the z axis: one world unit is 100 pixels, the world origin at the screen centre.
class FlatCamera : public ScreenProjector {
 public:
  bool WorldToScreen(Vec3 w, Vec2& s) const override {
    s = {225 + w.x * 100, 400 + w.y * 100};
    return true;
  }
};
}  // namespace

TEST(WorldCanvas, RectanglesFollowTheRacerAndNeedACameraForTaps) {
  TestWorld w;
  SceneObject* racer = nullptr;
  Canvas* canvas = nullptr;
  UIRect* label = nullptr;
  int clicks = 0;
  w.LoadScene("ui", [&](Scene& s) {
    racer = s.CreateObject("AI");
    SceneObject* c = racer->AddChild("Canvas");
    c->SetLocalPosition({0, 1, 0});
    c->SetLocalScale({0.01f, 0.01f, 0.01f});
    auto* cr = c->AddBehaviour<UIRect>();
    cr->SetSizeDelta({200, 100});
    canvas = c->AddBehaviour<Canvas>();
    canvas->renderMode = CanvasRenderMode::WorldSpace;
    label = uitest::AddRect(c, "name", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    label->Object()->AddBehaviour<Text>("Bot 3");
    uitest::AddButton(c, "Tap", {0, 0}, {50, 50}, &clicks);
  });
  racer->SetPosition({3, 0, 10});
  w.Step();
  Vec3 corners[4];
  label->GetWorldCorners(corners);
  EXPECT_NEAR(corners[0].x, 2, 1e-4f);  // 200 units at 0.01: two world units wide, centred on the racer
  EXPECT_NEAR(corners[2].x, 4, 1e-4f);
  EXPECT_NEAR(corners[2].y, 1.5f, 1e-4f);
  EXPECT_NEAR(corners[0].z, 10, 1e-4f);
  EXPECT_EQ(label->CanvasRect(), (Rect2{0, 0, 200, 100}));

  // No camera: nothing to project, so no taps and no screen rectangle.
  EXPECT_EQ(label->ScreenRect().width, 0);
  EXPECT_FALSE(UIDriver::Tap("AI/Canvas/Tap"));
  FlatCamera cam;
  canvas->eventCamera = &cam;
  ASSERT_TRUE(UIDriver::Tap("AI/Canvas/Tap"));
  w.Step(3);
  EXPECT_EQ(clicks, 1);
}
