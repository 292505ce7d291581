// Pointer routing: taps reach only the topmost canvas that has a target there, the last drawn target within
// a canvas, the nearest handling ancestor; buttons through the driver; drags that cancel a press.
#include <gtest/gtest.h>

#include "engine/ui/UIDriver.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UITestScene.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;
using namespace uitest;

TEST(PointerRouting, OnlyTheHigherOfOverlappingCanvasesGetsTheTap) {
  TestWorld w;
  int low = 0, high = 0;
  Button* highButton = nullptr;
  SceneObject* highCanvas = nullptr;
  w.LoadScene("ui", [&](Scene& s) {
    // The higher canvas is built first, so sort order and not creation decides.
    highCanvas = MakeCanvas(s, "Popup", 10);
    highButton = AddButton(highCanvas, "Ok", {0, 0}, {300, 300}, &high);
    SceneObject* lowCanvas = MakeCanvas(s, "Main", 0);
    AddButton(lowCanvas, "Start", {0, 0}, {400, 400}, &low);
  });
  w.Step();
  ASSERT_TRUE(UIDriver::Tap("Main/Start"));
  w.Step(3);
  EXPECT_EQ(high, 1);
  EXPECT_EQ(low, 0);
  EXPECT_FALSE(UIDriver::IsTappable("Main/Start"));

  // A part of the lower button that the popup does not cover still reaches it.
  Rect2 r = Find("Main/Start")->GetBehaviour<UIRect>()->ScreenRect();
  UIDriver::TapAt({r.x + 5, r.y + 5});
  w.Step(3);
  EXPECT_EQ(low, 1);

  // A target that does not catch the pointer lets the tap through; so does a hidden canvas.
  highButton->Object()->GetBehaviour<Image>()->raycastTarget = false;
  ASSERT_TRUE(UIDriver::Tap("Main/Start"));
  w.Step(3);
  EXPECT_EQ(low, 2);
  highButton->Object()->GetBehaviour<Image>()->raycastTarget = true;
  highCanvas->SetActive(false);
  ASSERT_TRUE(UIDriver::Tap("Main/Start"));
  w.Step(3);
  EXPECT_EQ(low, 3);
  EXPECT_EQ(high, 1);
}

TEST(PointerRouting, LastDrawnTargetWinsAndLabelsDoNotBlock) {
  TestWorld w;
  int first = 0, second = 0, parentClicks = 0;
  w.LoadScene("ui", [&](Scene& s) {
    SceneObject* c = MakeCanvas(s, "Canvas");
    AddButton(c, "First", {0, 0}, {200, 200}, &first);
    Button* b = AddButton(c, "Second", {50, 0}, {200, 200}, &second);
    // A label over the second button, and an image child without a handler of its own.
    auto* label = AddRect(b->Object(), "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    label->Object()->AddBehaviour<Text>("Go");
    Button* panel = AddButton(c, "Panel", {0, -400}, {300, 200}, &parentClicks);
    AddImage(panel->Object(), "Icon", {0, 0}, {50, 50});
  });
  w.Step();
  UIDriver::TapAt(Find("Canvas/First")->GetBehaviour<UIRect>()->ScreenCenter());  // where the two overlap
  w.Step(3);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(first, 0);
  ASSERT_TRUE(UIDriver::Tap("Canvas/Second/Label"));
  w.Step(3);
  EXPECT_EQ(second, 2);
  // The icon catches the tap; its parent button handles it.
  ASSERT_TRUE(UIDriver::Tap("Canvas/Panel/Icon"));
  w.Step(3);
  EXPECT_EQ(parentClicks, 1);
}

TEST(PointerRouting, ButtonsThroughTheDriver) {
  TestWorld w;
  int clicks = 0;
  Button* b = nullptr;
  w.LoadScene("ui", [&](Scene& s) { b = AddButton(MakeCanvas(s, "Canvas"), "Play", {0, -200}, {240, 90}, &clicks); });
  w.Step();
  ASSERT_TRUE(UIDriver::Tap("Canvas/Play"));
  EXPECT_EQ(clicks, 0);  // the events are queued for the coming frames
  w.Step();
  EXPECT_TRUE(b->IsPressed());
  w.Step();
  EXPECT_FALSE(b->IsPressed());
  EXPECT_EQ(clicks, 1);
  w.Step(3);
  EXPECT_EQ(clicks, 1);

  b->interactable = false;
  ASSERT_TRUE(UIDriver::Tap("Canvas/Play"));
  w.Step(3);
  EXPECT_EQ(clicks, 1);

  std::string why;
  EXPECT_FALSE(UIDriver::Tap("Canvas/Missing", &why));
  EXPECT_NE(why.find("Canvas/Missing"), std::string::npos);
  b->Object()->SetActive(false);
  EXPECT_FALSE(UIDriver::Tap("Canvas/Play", &why));
}

TEST(PointerRouting, ReleasingElsewhereOrAThrowingListenerIsContained) {
  TestWorld w;
  int clicks = 0;
  Button* b = nullptr;
  w.LoadScene("ui", [&](Scene& s) { b = AddButton(MakeCanvas(s, "Canvas"), "Play", {0, 0}, {100, 100}, &clicks); });
  w.Step();
  Vec2 c = b->Object()->GetBehaviour<UIRect>()->ScreenCenter();
  // Press on the button, release far away: no click (the button is no drag handler, so no drag either).
  UIDriver::Drag(c, c + Vec2{0, 300}, 5);
  w.Step(8);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b->IsPressed());
  // A listener that throws is logged with the object's path; the frame and later listeners go on.
  testing_support::LogCapture log;
  b->onClick.RemoveAllListeners();
  b->onClick.AddListener([] { throw std::runtime_error("boom"); });
  ASSERT_TRUE(UIDriver::Tap("Canvas/Play"));
  w.Step(3);
  EXPECT_TRUE(log.Contains("Canvas/Play"));
  EXPECT_TRUE(log.Contains("boom"));
}

TEST(PointerRouting, ClippedTargetsOutsideAMaskAreNotHit) {
  TestWorld w;
  int clicks = 0;
  w.LoadScene("ui", [&](Scene& s) {
    SceneObject* c = MakeCanvas(s, "Canvas");
    UIRect* view = AddRect(c, "View", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    view->Object()->AddBehaviour<RectMask>();
    AddButton(view->Object(), "Far", {300, 0}, {100, 100}, &clicks);  // outside the view
  });
  w.Step();
  EXPECT_FALSE(UIDriver::IsTappable("Canvas/View/Far"));
  ASSERT_TRUE(UIDriver::Tap("Canvas/View/Far"));
  w.Step(3);
  EXPECT_EQ(clicks, 0);
}
