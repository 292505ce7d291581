// The page view: a drag released between pages settles on the page the swipe points to and raises the
// changed callback only when the page changed; a fast flick glides, then snaps; the layout of viewport,
// content, pages and indicators; clean-up of the content's children; one page; a missing scroll view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIDriver.h"
#include "engine/ui/UIRect.h"
#include "framework/ui/KXPageView.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;
using testing_support::TempDir;

namespace {
// The tests build a small scene around a real page view and scroll view, step the engine frame by
// frame, and read back the page index, the scroll position and the indicator colours.
// PageViewWorld holds that scene and records the changed callbacks, so each test that uses it
// starts with an empty record. Drags are queued as pointer input in screen pixels, while
// expectations are in canvas units, with kScale between them: 80 units are 50 pixels. The last two
// tests build their own scenes, for a missing scroll view and for an engine that is not started.
constexpr float kScale = 450.f / 720.f;  // pixels per canvas unit at 450 x 800

// The size is a delta on top of the anchor span: equal anchors give exactly that size, while
// anchors from {0, 0} to {1, 1} with a zero size fill the parent.
UIRect* Rect(SceneObject* o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos, Vec2 size) {
  auto* r = o->AddBehaviour<UIRect>();
  r->SetAnchors(anchorMin, anchorMax);
  r->SetPivot(pivot);
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(pos);
  return r;
}

struct PageViewWorld {
  TestWorld w;
  KXPageView* view = nullptr;
  ScrollView* scroll = nullptr;
  std::vector<int> changed;

  // A 400 x 600 scroll view built as the engine's default one, with a page view of `pages` pages on it.
  // `extra` adds children to the content before the page view first lays it out.
  explicit PageViewWorld(int pages, int offset = 0, std::function<void(SceneObject*)> extra = nullptr) {
    // Registered before the scene loads, so the template is there when the page view builds its
    // indicators.
    w.E().Res().AddTemplate(KXPageView::kIndicatorTemplate, [](SceneObject& root) {
      root.AddBehaviour<UIRect>()->SetSizeDelta({10, 10});
      root.AddBehaviour<Image>();
    });
    w.LoadScene("pages", [&](Scene& s) {
      SceneObject* canvas = s.CreateObject("Canvas");
      canvas->AddBehaviour<UIRect>();
      canvas->AddBehaviour<Canvas>();
      canvas->AddBehaviour<CanvasScaler>();
      SceneObject* sv = canvas->AddChild("Scroll View");
      Rect(sv, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 600});
      sv->AddBehaviour<Image>();
      scroll = sv->AddBehaviour<ScrollView>();
      scroll->decelerationRate = 0.135f;  // the page view sets its own
      SceneObject* vp = sv->AddChild("Viewport");
      // The top-left pivot here and on the content makes child positions count from that corner,
      // so places further down have a negative y.
      scroll->viewport = Rect(vp, {0, 0}, {1, 1}, {0, 1}, {0, 0}, {0, 0});
      vp->AddBehaviour<RectMask>();
      SceneObject* content = vp->AddChild("Content");
      scroll->content = Rect(content, {0, 0}, {1, 1}, {0, 1}, {0, 0}, {0, 0});
      SceneObject* bar = sv->AddChild("Scrollbar Horizontal");
      Rect(bar, {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 20});
      scroll->horizontalScrollbar = bar;
      if (extra) extra(content);
      // The count and offset are set after the component is added, so the expected layout depends
      // on it reading them only once this builder has returned.
      view = sv->AddBehaviour<KXPageView>();
      view->mPageCount页数 = pages;
      view->mPageOffset = offset;
    });
    // Subscribed after the load but before the first frames, so a callback raised by the initial
    // layout in those frames would show up in `changed`.
    view->pageChanged事件.Add([this](int p) { changed.push_back(p); });
    w.Step(2);
  }

  Vec2 Centre() const { return view->Object()->GetBehaviour<UIRect>()->ScreenCenter(); }
  // Runs from 0 on the first page to 1 on the last, so page i of n rests at i / (n - 1): page 2 of
  // 6 is at 0.4.
  float Pos() const { return scroll->HorizontalNormalizedPosition(); }
  // Drags the content by `units` (positive: to the right, towards earlier pages) slowly, then lets go.
  void SlowDrag(float units) {
    Vec2 from = Centre();
    UIDriver::Drag(from, from + Vec2{units * kScale, 0}, 40);
    // Two frames more than the 40 steps of the drag, so the release has been handled when this
    // returns.
    w.Step(42);
  }
  bool Settled() const { return view->mStatus == PageViewStatus::Idle静止; }
  // A missing indicator gives a clear colour, so the comparison fails instead of dereferencing
  // null.
  Color IndicatorColour(int i) const {
    SceneObject* o = view->Object()->FindChild("Viewport/Indicator" + std::to_string(i));
    return o ? o->GetBehaviour<Image>()->color : Color::Clear();
  }
};
}  // namespace

// With no offset a page is 400 wide, so 80 units are 20% and 40 are 10%; the threshold for turning
// a page lies between them. Both directions start from page 2, which has a neighbour on each side.
TEST(KXPageView, AReleasedDragSettlesOnThePageTheSwipePointsTo) {
  struct Case { const char* what; float units; int page; bool callback; };
  const Case cases[] = {
      {"20% of a page towards page 1", 80, 1, true},
      {"10% of a page towards page 1: back to 2", 40, 2, false},
      {"20% of a page towards page 3", -80, 3, true},
      {"10% of a page towards page 3: back to 2", -40, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PageViewWorld p(6);
    p.view->GotoPageImmediate立即跳到无动画(2);
    p.w.Step();
    EXPECT_NEAR(p.Pos(), 0.4f, 1e-4f);
    p.SlowDrag(c.units);
    EXPECT_NE(p.view->mStatus, PageViewStatus::Draging正在滑动);
    // Asserted, because the checks below mean nothing while the content is still moving.
    ASSERT_TRUE(p.w.StepUntil([&] { return p.Settled(); }, 600));
    EXPECT_EQ(p.view->mPageIndex第几页0起, c.page);
    EXPECT_FLOAT_EQ(p.Pos(), c.page / 5.f);
    EXPECT_EQ(p.changed, c.callback ? std::vector<int>{c.page} : std::vector<int>{});
    p.w.Step();
    EXPECT_EQ(p.IndicatorColour(c.page), p.view->mPageIndicatorHighLight页指示器高亮颜色);
    // After a page change this is dot 2, where the drag began, which must have lost its highlight;
    // when the view fell back to page 2, it is dot 1.
    EXPECT_EQ(p.IndicatorColour(c.page == 2 ? 1 : 2), p.view->mPageIndicator页指示器颜色);
  }
}

// Dragging 100 of 400 units turns to page 1, whose callback jumps on to page 5. The record must
// hold only 1, since an immediate jump raises no callback, and the extra frames would expose a
// settle that still wrote page 1 afterwards.
TEST(KXPageView, ACallbackThatJumpsElsewhereIsNotUndoneByTheSettle) {
  PageViewWorld p(6);
  p.view->pageChanged事件.Add([&](int page) {
    if (page == 1) p.view->GotoPageImmediate立即跳到无动画(5);
  });
  p.SlowDrag(-100);
  ASSERT_TRUE(p.w.StepUntil([&] { return p.Settled(); }, 600));
  p.w.Step(5);
  EXPECT_EQ(p.changed, std::vector<int>{1});
  EXPECT_EQ(p.view->mPageIndex第几页0起, 5);
  EXPECT_FLOAT_EQ(p.Pos(), 1);
}

TEST(KXPageView, AFastFlickGlidesThenSnapsOnceToAPage) {
  PageViewWorld p(6);
  Vec2 from = p.Centre();
  // 150 units in 3 steps is 50 a frame, about 3000 a second at 60 frames a second, far above the
  // 500 checked below.
  UIDriver::Drag(from, from - Vec2{150 * kScale, 0}, 3);
  p.w.Step(5);
  EXPECT_EQ(p.view->mStatus, PageViewStatus::WaitVelocitySlowdown等待速度慢下来);
  EXPECT_GT(p.scroll->velocity.Length(), 500);
  ASSERT_TRUE(p.w.StepUntil([&] { return p.Settled(); }, 600));
  // Where the glide ends is not fixed here; the test needs only a page after the first, an exact
  // rest on it and a single callback, however many pages went by.
  const int page = p.view->mPageIndex第几页0起;
  EXPECT_GE(page, 1);
  EXPECT_FLOAT_EQ(p.Pos(), page / 5.f);
  EXPECT_EQ(p.changed, std::vector<int>{page});
  // Settled: nothing more moves or calls back.
  p.w.Step(30);
  EXPECT_FLOAT_EQ(p.Pos(), page / 5.f);
  EXPECT_EQ(p.changed.size(), 1u);
}

TEST(KXPageView, TheLayoutPlacesPagesAndIndicators) {
  PageViewWorld p(6, 20, [](SceneObject* content) {
    for (const char* n : {"Page1", "Page3 (1)", "Other", "Page07", "Page1", "Page9"}) {
      content->AddChild(n)->AddBehaviour<UIRect>();
    }
  });
  KXPageView& v = *p.view;
  EXPECT_FLOAT_EQ(v.PageWidth(), 420);
  // The scroll view's settings are the page view's.
  EXPECT_EQ(p.scroll->horizontalScrollbar, nullptr);
  EXPECT_EQ(p.scroll->decelerationRate, 0.005f);
  EXPECT_EQ(v.Object()->FindChild("Scrollbar Horizontal"), nullptr);
  // The content is one viewport wide and one page more for each page after the first.
  UIRect* content = p.scroll->content;
  // That is 2500 wide, which leaves 2100 to scroll past the 400 viewport: exactly five steps of
  // 420, so page i rests at i / 5 even with an offset.
  EXPECT_NEAR(content->Size().x, 400 + 5 * 420, 0.01f);
  SceneObject* co = content->Object();
  std::vector<std::string> names;
  for (size_t i = 0; i < co->ChildCount(); ++i) names.push_back(co->Child(i)->Name());
  // The first Page1 and Page9 survive, the latter although it is beyond the page count. The
  // duplicate, the suffixed name, the padded number and the foreign name are removed, and the
  // missing pages are appended in order.
  EXPECT_EQ(names, (std::vector<std::string>{"Page1", "Page9", "Page0", "Page2", "Page3", "Page4", "Page5"}));
  for (int i = 0; i < 6; ++i) {
    UIRect* page = v.GetSubPage取子页(i);
    ASSERT_NE(page, nullptr) << i;
    // Page 0 is centred at 200, the middle of the viewport, and page 1 at 620. The pages stay 400
    // wide, so the offset of 20 becomes the gap between them.
    EXPECT_NEAR(page->Object()->LocalPosition().x, (i + 0.5f) * 420 - 10, 0.01f) << i;
    EXPECT_NEAR(page->Object()->LocalPosition().y, -300, 0.01f) << i;
    EXPECT_NEAR(page->Size().x, 400, 0.01f);
    EXPECT_NEAR(page->Size().y, 600, 0.01f);
  }
  EXPECT_EQ(v.GetCurrentPage取当前页(), v.GetSubPage取子页(0));
  EXPECT_EQ(v.GetSubPage取子页(6), nullptr);
  // Six dots 40 apart, centred in the viewport, 140 above its bottom edge, the first one lit.
  for (int i = 0; i < 6; ++i) {
    SceneObject* dot = v.Object()->FindChild("Viewport/Indicator" + std::to_string(i));
    ASSERT_NE(dot, nullptr) << i;
    // Six dots span five gaps, 200 units, so centring them in 400 puts the first at 100.
    EXPECT_NEAR(dot->LocalPosition().x, 100 + 40 * i, 0.01f);
    EXPECT_NEAR(dot->LocalPosition().y, 140 - 600, 0.01f);
    // The template is only 10 wide, so this size comes from the page view.
    EXPECT_NEAR(dot->GetBehaviour<UIRect>()->Size().x, 20, 0.01f);
  }
  EXPECT_EQ(p.IndicatorColour(0), Color::White());
  EXPECT_EQ(p.IndicatorColour(1), Color::RGB8(156, 156, 156));
  // Rebuilt, the row is replaced, not doubled.
  v.UpdatePageViewLayout修改了属性后更新外观();
  p.w.Step();
  int dots = 0;
  SceneObject* vp = p.scroll->viewport->Object();
  // Searching backwards from position 0 can match only at the start, so this is a prefix test, and
  // each match adds one.
  for (size_t i = 0; i < vp->ChildCount(); ++i) dots += vp->Child(i)->Name().rfind("Indicator", 0) == 0;
  EXPECT_EQ(dots, 6);
}

TEST(KXPageView, JumpsWithoutAnimationAndTheHighlightFollowsThePosition) {
  PageViewWorld p(6);
  p.view->GotoPageImmediate立即跳到无动画(4);
  // Index and position are checked before any frame runs, because the jump must take effect within
  // the call; the highlight is read a frame later.
  EXPECT_EQ(p.view->mPageIndex第几页0起, 4);
  EXPECT_NEAR(p.Pos(), 0.8f, 1e-4f);
  p.w.Step();
  EXPECT_EQ(p.IndicatorColour(4), Color::White());
  EXPECT_EQ(p.view->mLastHighLight, 4);
  EXPECT_TRUE(p.changed.empty());
  EXPECT_NEAR(p.view->GetPageHorizontalNormalizedPosition(5), 1, 1e-6f);
  // An index out of range gives 0, the same as page 0, so the result alone does not tell a caller
  // that the index was bad.
  EXPECT_EQ(p.view->GetPageHorizontalNormalizedPosition(6), 0);
  EXPECT_EQ(p.view->GetPageHorizontalNormalizedPosition(-1), 0);
  // Out of range: nothing happens, also on a drag.
  p.view->mPageIndex第几页0起 = 9;
  p.SlowDrag(-100);
  p.w.Step(60);
  EXPECT_EQ(p.view->mPageIndex第几页0起, 9);
  EXPECT_TRUE(p.changed.empty());
}

// With one page, i / (n - 1) would divide by zero, so position 0 is expected, and the content has
// no room to scroll.
TEST(KXPageView, OnePageAlwaysSettlesOnItself) {
  PageViewWorld p(1);
  EXPECT_EQ(p.view->GetPageHorizontalNormalizedPosition(0), 0);
  p.SlowDrag(-120);
  ASSERT_TRUE(p.w.StepUntil([&] { return p.Settled(); }, 600));
  EXPECT_EQ(p.view->mPageIndex第几页0起, 0);
  EXPECT_TRUE(p.changed.empty());
  EXPECT_EQ(p.view->mLastHighLight, 0);
  EXPECT_EQ(p.IndicatorColour(0), Color::White());
}

// The message must appear once and not again in later frames, and nothing may be built under the
// object.
TEST(KXPageView, WithoutAScrollViewItTellsTheDeveloper) {
  TestWorld w;
  KXPageView* view = nullptr;
  w.LoadScene("bare", [&](Scene& s) {
    SceneObject* o = s.CreateObject("Scroll View");
    o->AddBehaviour<UIRect>();
    view = o->AddBehaviour<KXPageView>();
  });
  w.Step();
  const auto& shown = w.E().Dialog().ShownLog();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].message, KXPageView::kNoScrollViewMessage);
  EXPECT_EQ(view->Object()->ChildCount(), 0u);
  w.Step(3);
  EXPECT_EQ(shown.size(), 1u);
}

TEST(KXPageView, BuiltBeforeTheEngineRunsItOnlyKeepsTheLayoutInShape) {
  // Declared before the engine so that it is destroyed after it, and the data folder outlives its
  // user.
  TempDir dir;
  EngineConfig c;
  c.dataDir = dir.Path();
  c.openStore = false;
  Engine e(c);  // not started
  KXPageView* view = nullptr;
  e.Scenes().Register("edit", [&](Scene& s) {
    SceneObject* sv = s.CreateObject("Scroll View");
    sv->AddBehaviour<UIRect>()->SetSizeDelta({400, 600});
    auto* scroll = sv->AddBehaviour<ScrollView>();
    scroll->viewport = sv->AddChild("Viewport")->AddBehaviour<UIRect>();
    SceneObject* content = scroll->viewport->Object()->AddChild("Content");
    scroll->content = content->AddBehaviour<UIRect>();
    content->AddChild("Stray");
    sv->AddChild("Scrollbar Vertical");
    view = sv->AddBehaviour<KXPageView>();
    view->mPageCount页数 = 3;
  });
  // No frame is stepped in this test, so everything checked below must have happened during the
  // load itself.
  e.Scenes().Load("edit");
  ASSERT_NE(view, nullptr);
  SceneObject* sv = view->Object();
  // Laid out at once, strays and scrollbars gone at once, and no indicators.
  EXPECT_EQ(sv->FindChild("Scrollbar Vertical"), nullptr);
  EXPECT_EQ(sv->FindChild("Viewport/Content/Stray"), nullptr);
  EXPECT_NE(view->GetSubPage取子页(2), nullptr);
  EXPECT_EQ(sv->FindChild("Viewport/Indicator0"), nullptr);
  EXPECT_EQ(view->mScrollRect->decelerationRate, 0.005f);
}
