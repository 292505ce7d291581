// Interface rectangles and the canvas scaler: anchors, pivots and offsets give the expected rectangles at the
// phone-shaped window and at the reference size; the match rule of the scaler.
#include <gtest/gtest.h>

#include <functional>

#include "engine/device/Device.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UITestScene.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

struct RectCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, pos, size;
  Rect2 expected;  // canvas units, origin at the canvas's bottom-left
};

const RectCase kCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {260, 590, 200, 100}},
    {"centred moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-100, 300}, {200, 100}, {160, 890, 200, 100}},
    {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 720, 1280}},
    {"stretched inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}, {20, 50, 680, 1180}},
    {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
    {"top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {610, 1210, 100, 50}},
    {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {0, 1160, 720, 120}},
    {"pivot top-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 100}, {360, 540, 100, 100}},
};

void ExpectRect(const Rect2& got, const Rect2& want, float scale, const char* what) {
  EXPECT_NEAR(got.x, want.x * scale, 0.01f) << what;
  EXPECT_NEAR(got.y, want.y * scale, 0.01f) << what;
  EXPECT_NEAR(got.width, want.width * scale, 0.01f) << what;
  EXPECT_NEAR(got.height, want.height * scale, 0.01f) << what;
}

void CheckCasesAt(int w, int h) {
  TestWorld world;
  Device::SetScreenSize(w, h);
  std::vector<UIRect*> rects;
  world.LoadScene("ui", [&](Scene& s) {
    SceneObject* c = uitest::MakeCanvas(s, "Canvas");
    for (auto& k : kCases) rects.push_back(uitest::AddRect(c, k.name, k.anchorMin, k.anchorMax, k.pivot, k.pos, k.size));
  });
  world.Step();
  float scale = static_cast<float>(w) / 720.f;
  for (size_t i = 0; i < rects.size(); ++i) {
    ExpectRect(rects[i]->CanvasRect(), kCases[i].expected, 1, kCases[i].name);
    ExpectRect(rects[i]->ScreenRect(), kCases[i].expected, scale, kCases[i].name);
    // The offsets describe the same rectangle as position and size.
    Vec2 parent{720, 1280};
    Vec2 lo = kCases[i].anchorMin, hi = kCases[i].anchorMax;
    Vec2 mn = Vec2{parent.x * lo.x, parent.y * lo.y} + rects[i]->OffsetMin();
    Vec2 mx = Vec2{parent.x * hi.x, parent.y * hi.y} + rects[i]->OffsetMax();
    ExpectRect(Rect2::MinMax(mn, mx), kCases[i].expected, 1, kCases[i].name);
  }
}

}  // namespace

TEST(UIRect, AnchorsPivotAndOffsetsAtThePhoneWindow) { CheckCasesAt(450, 800); }
TEST(UIRect, AnchorsPivotAndOffsetsAtTheReferenceSize) { CheckCasesAt(720, 1280); }

TEST(UIRect, OffsetsAndNestingFollowTheParent) {
  TestWorld world;
  UIRect *panel = nullptr, *child = nullptr;
  world.LoadScene("ui", [&](Scene& s) {
    SceneObject* c = uitest::MakeCanvas(s, "Canvas");
    panel = uitest::AddRect(c, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    child = uitest::AddRect(panel->Object(), "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    child->SetOffsetMin({10, 20});
    child->SetOffsetMax({-30, -40});
  });
  world.Step();
  ExpectRect(child->CanvasRect(), {170, 560, 360, 140}, 1, "inset child");
  EXPECT_EQ(child->SizeDelta(), (Vec2{-40, -60}));
  // The parent grows: the stretched child grows with it, its insets kept.
  panel->SetSizeDelta({600, 200});
  world.Step();
  ExpectRect(child->CanvasRect(), {70, 560, 560, 140}, 1, "after the parent grew");
  EXPECT_EQ(child->OffsetMin(), (Vec2{10, 20}));
  // Moving the transform moves the anchored position; setting the size keeps the pivot in place.
  panel->Object()->SetLocalPosition({50, -10, 0});
  EXPECT_EQ(panel->AnchoredPosition(), (Vec2{50, -10}));
  panel->SetSize({100, 100});
  EXPECT_EQ(panel->Size(), (Vec2{100, 100}));
  ExpectRect(panel->CanvasRect(), {360, 580, 100, 100}, 1, "resized panel");
}

TEST(UIRect, AnchoredPositionStaysWhenTheScreenChanges) {
  TestWorld world;
  UIRect* corner = nullptr;
  world.LoadScene("ui", [&](Scene& s) {
    SceneObject* c = uitest::MakeCanvas(s, "Canvas");
    c->GetBehaviour<CanvasScaler>()->matchWidthOrHeight = 1;  // keep the height
    corner = uitest::AddRect(c, "Corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100});
  });
  world.Step();
  ExpectRect(corner->CanvasRect(), {610, 1170, 100, 100}, 1, "at 450 x 800");
  // A wider screen (1080 x 1620) matched by height: 853.33 canvas units wide; the corner follows the edge.
  Device::SetScreenSize(1080, 1620);
  world.Step();
  EXPECT_NEAR(corner->RootCanvas()->CanvasSize().x, 853.333f, 0.01f);
  ExpectRect(corner->CanvasRect(), {743.333f, 1170, 100, 100}, 1, "at 1080 x 1620");
  EXPECT_EQ(corner->AnchoredPosition(), (Vec2{-10, -10}));
  Device::SetScreenSize(450, 800);
}

TEST(CanvasScaler, MatchBlendsWidthAndHeightOnALogScale) {
  struct Case {
    Vec2 screen;
    float match, expected;
  } cases[] = {
      {{450, 800}, 0, 0.625f},          {{450, 800}, 1, 0.625f},       {{720, 1280}, 0.3f, 1},
      {{1080, 1620}, 0, 1.5f},          {{1080, 1620}, 1, 1.265625f},  {{1080, 1620}, 0.5f, std::sqrt(1.5f * 1.265625f)},
      {{1080, 1620}, 2, 1.265625f},  // the match is clamped to 0..1
  };
  for (auto& c : cases)
    EXPECT_NEAR(CanvasScaler::MatchScale(c.screen, {720, 1280}, c.match), c.expected, 1e-4f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  // One scaler asked again and again, as every rectangle's size does, follows each change of its inputs.
  CanvasScaler scaler;
  for (auto& c : cases) {
    scaler.matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler.ComputeScaleFactor(c.screen), c.expected, 1e-4f) << c.screen.x << " match " << c.match;
  }
  scaler.referenceResolution = {360, 640};
  EXPECT_NEAR(scaler.ComputeScaleFactor({1080, 1620}), 2 * 1.265625f, 1e-4f);
  CanvasScaler fixed;
  fixed.uiScaleMode = CanvasScaleMode::ConstantPixelSize;
  fixed.scaleFactor = 2;
  EXPECT_EQ(fixed.ComputeScaleFactor({450, 800}), 2);
}

namespace {
// Reads where a rectangle's transform stands when the frame's updates run, before that frame's layout.
class PositionReader : public Behaviour {
 public:
  SceneObject* watched = nullptr;
  Vec3 seen{};
  void Update() override { seen = watched->LocalPosition(); }
};
}  // namespace

TEST(UIRect, WithoutAWindowTheLatePassStillPlacesRectanglesAndTheListsComeWhenAskedFor) {
  TestWorld world;
  ASSERT_FALSE(world.E().GetBackend().HasWindow());
  UIRect *panel = nullptr, *pinned = nullptr;
  Canvas* canvas = nullptr;
  PositionReader* reader = nullptr;
  world.LoadScene("ui", [&](Scene& s) {
    SceneObject* c = uitest::MakeCanvas(s, "Canvas");
    canvas = c->GetBehaviour<Canvas>();
    panel = uitest::AddRect(c, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    // Pinned to the panel's top-right corner: it moves when the panel grows, through the layout alone.
    pinned = uitest::AddRect(panel->Object(), "Pin", {1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    uitest::AddImage(c, "Picture", {0, 0}, {50, 50});
    reader = s.CreateObject("Reader")->AddBehaviour<PositionReader>();
    reader->watched = pinned->Object();
  });
  world.Step();
  // The panel grows after this frame's updates (a frame hook): the pin is placed by the late pass of the
  // same frame, so the next frame's updates see it moved.
  bool grown = false;
  world.E().AddFrameHook([&] {
    if (!grown) panel->SetSizeDelta({600, 200});
    grown = true;
  });
  world.Step();
  world.Step();
  EXPECT_EQ(reader->seen, (Vec3{300, 100, 0}));  // (200, 100) under the 400-wide panel
  // The draw lists are made in full when asked for: the canvas, the panel, the pin and the picture.
  const auto& list = world.E().GetSystem<UISystem>().DrawList(canvas);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[2].object, pinned->Object());
  EXPECT_NE(list[3].graphic, nullptr);
}

// Without a window the late pass walks a canvas only when something it reads changed since a pass that
// changed nothing. Each change, made to a canvas that has settled, still shows in the next frame: the panel
// hangs from the canvas's top-right corner, the pin from the panel's.
TEST(UIRect, ASettledCanvasIsPlacedAgainAfterEveryKindOfChange) {
  struct Case {
    const char* what;
    std::function<void(TestWorld& world, UIRect* panel, UIRect* pin)> change;
    Vec3 panelAfter, pinAfter;  // local positions
  };
  const Vec3 panelAtStart{360, 640, 0};  // half the 720 x 1280 canvas
  const Case cases[] = {
      {"the panel grows", [](TestWorld&, UIRect* panel, UIRect*) { panel->SetSizeDelta({600, 300}); },
       panelAtStart, {300, 150, 0}},
      {"the panel is switched off, grows and comes back",
       [](TestWorld&, UIRect* panel, UIRect*) {
         panel->Object()->SetActive(false);
         panel->SetSizeDelta({600, 300});
         panel->Object()->SetActive(true);
       },
       panelAtStart, {300, 150, 0}},
      {"the pin is moved by hand, then the panel grows a frame later",
       [](TestWorld& world, UIRect* panel, UIRect* pin) {
         pin->Object()->SetLocalPosition({210, 100, 0});  // the transform wins: 10 right of the corner
         world.Step();
         panel->SetSizeDelta({600, 300});
       },
       panelAtStart, {310, 150, 0}},
      {"the screen grows taller, and the canvas with it",
       [](TestWorld&, UIRect*, UIRect*) { Device::SetScreenSize(450, 900); }, {360, 720, 0}, {200, 100, 0}},
  };
  for (const Case& k : cases) {
    TestWorld world;
    UIRect *panel = nullptr, *pin = nullptr;
    world.LoadScene("ui", [&](Scene& s) {
      SceneObject* c = uitest::MakeCanvas(s, "Canvas");
      c->GetBehaviour<CanvasScaler>()->matchWidthOrHeight = 0;  // keep the width
      panel = uitest::AddRect(c, "Panel", {1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {400, 200});
      pin = uitest::AddRect(panel->Object(), "Pin", {1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    });
    world.Step(5);  // settled
    ASSERT_EQ(pin->Object()->LocalPosition(), (Vec3{200, 100, 0})) << k.what;
    ASSERT_EQ(panel->Object()->LocalPosition(), panelAtStart) << k.what;
    k.change(world, panel, pin);
    world.Step();
    EXPECT_EQ(panel->Object()->LocalPosition(), k.panelAfter) << k.what;
    EXPECT_EQ(pin->Object()->LocalPosition(), k.pinAfter) << k.what;
    Device::SetScreenSize(450, 800);
  }
}
