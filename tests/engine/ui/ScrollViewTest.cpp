// Scroll views: the content follows a drag, glides on with inertia after release and stops, springs back
// within bounds when elastic, stays inside when clamped; drag begin and end reach other behaviours on the
// scroll view's object; a drag that starts on a button does not click it.
#include <gtest/gtest.h>

#include "engine/ui/ScrollView.h"
#include "engine/ui/UIDriver.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UITestScene.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;
using namespace uitest;

namespace {
// Stands in for a paged view: it listens to the drags of the scroll view on its object.
class DragListener : public Behaviour, public DragHandler {
 public:
  int begins = 0, ends = 0;
  void OnBeginDrag(const PointerEvent&) override { ++begins; }
  void OnEndDrag(const PointerEvent&) override { ++ends; }
};

struct Pages {
  ScrollView* view = nullptr;
  UIRect* content = nullptr;
  DragListener* listener = nullptr;
  int clicks = 0;
};

// Six pages of 400 units in a 400 x 600 viewport, built like the engine's default scroll view.
void BuildPages(TestWorld& w, Pages& p) {
  w.LoadScene("ui", [&](Scene& s) {
    SceneObject* c = MakeCanvas(s, "Canvas");
    Image* bg = AddImage(c, "Scroll View", {0, 0}, {400, 600});
    p.view = bg->Object()->AddBehaviour<ScrollView>();
    p.listener = bg->Object()->AddBehaviour<DragListener>();
    UIRect* viewport = AddRect(bg->Object(), "Viewport", {0, 0}, {1, 1}, {0, 1}, {0, 0}, {0, 0});
    viewport->Object()->AddBehaviour<RectMask>();
    p.content = AddRect(viewport->Object(), "Content", {0, 0}, {1, 1}, {0, 1}, {0, 0}, {0, 0});
    p.content->SetOffsetMax({2000, 0});
    p.view->viewport = viewport;
    p.view->content = p.content;
    AddButton(p.content->Object(), "Page0", {-1000, 0}, {300, 300}, &p.clicks);
  });
  w.Step();
}

Vec2 ViewCenter(Pages& p) { return p.view->Object()->GetBehaviour<UIRect>()->ScreenCenter(); }
constexpr float kScale = 450.f / 720.f;  // pixels per canvas unit at 450 x 800
}  // namespace

TEST(ScrollView, DragMovesTheContentThenInertiaGlidesAndStops) {
  TestWorld w;
  Pages p;
  BuildPages(w, p);
  EXPECT_FLOAT_EQ(p.view->HorizontalNormalizedPosition(), 0);
  Vec2 from = ViewCenter(p) + Vec2{100 * kScale, 0};
  UIDriver::Drag(from, from - Vec2{200 * kScale, 0}, 10);
  w.Step(11);  // pressed and moved, not yet released
  EXPECT_TRUE(p.view->IsDragging());
  EXPECT_NEAR(p.content->AnchoredPosition().x, -200, 0.5f);
  EXPECT_NEAR(p.view->HorizontalNormalizedPosition(), 0.1f, 0.001f);
  EXPECT_LT(p.view->velocity.x, -500);
  w.Step();  // released
  EXPECT_FALSE(p.view->IsDragging());
  EXPECT_EQ(p.listener->begins, 1);
  EXPECT_EQ(p.listener->ends, 1);
  float atRelease = p.view->HorizontalNormalizedPosition();
  w.Step(30);
  float gliding = p.view->HorizontalNormalizedPosition();
  EXPECT_GT(gliding, atRelease + 0.05f);
  w.Step(600);
  EXPECT_EQ(p.view->velocity.x, 0);
  float stopped = p.view->HorizontalNormalizedPosition();
  w.Step(10);
  EXPECT_EQ(p.view->HorizontalNormalizedPosition(), stopped);
  EXPECT_LE(stopped, 1.f);
  // The drag began on the page's button: the button was not clicked.
  EXPECT_EQ(p.clicks, 0);
}

TEST(ScrollView, ElasticPullPastTheEndSpringsBack) {
  TestWorld w;
  Pages p;
  BuildPages(w, p);
  Vec2 from = ViewCenter(p);
  UIDriver::Drag(from, from + Vec2{200 * kScale, 0}, 10);
  w.Step(11);
  float pulled = p.content->AnchoredPosition().x;
  EXPECT_GT(pulled, 10);    // it gives a little
  EXPECT_LT(pulled, 150);   // but less than the finger moved
  w.Step();                 // release
  w.Step(60);
  EXPECT_NEAR(p.content->AnchoredPosition().x, 0, 1);
  EXPECT_NEAR(p.view->HorizontalNormalizedPosition(), 0, 0.001f);
  w.Step(30);
  EXPECT_EQ(p.view->velocity.x, 0);
}

TEST(ScrollView, ClampedAndNormalizedPositions) {
  TestWorld w;
  Pages p;
  BuildPages(w, p);
  p.view->movementType = ScrollMovement::Clamped;
  Vec2 from = ViewCenter(p);
  UIDriver::Drag(from, from + Vec2{200 * kScale, 0}, 10);
  w.Step(11);
  EXPECT_NEAR(p.content->AnchoredPosition().x, 0, 0.01f);
  w.Step(20);
  // Jumps by normalized position: page i of 6 at i / 5.
  p.view->SetHorizontalNormalizedPosition(0.6f);
  EXPECT_NEAR(p.content->AnchoredPosition().x, -1200, 0.01f);
  EXPECT_NEAR(p.view->HorizontalNormalizedPosition(), 0.6f, 1e-4f);
  p.view->velocity = {300, 0};
  p.view->SetHorizontalNormalizedPosition(1);
  EXPECT_EQ(p.view->velocity.x, 0);
  // The vertical axis is off: a vertical drag moves nothing.
  w.Step(2);
  UIDriver::Drag(from, from + Vec2{0, 150}, 5);
  w.Step(8);
  EXPECT_NEAR(p.content->AnchoredPosition().y, 0, 0.01f);
  EXPECT_NEAR(p.view->HorizontalNormalizedPosition(), 1, 1e-4f);
}
