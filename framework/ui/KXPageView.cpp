// The page view: layout of viewport, content and pages, the indicator row, snapping after a swipe and the
// page-changed callback.
#include "framework/ui/KXPageView.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "engine/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/core/Time.h"
#include "framework/config/KXResourcesKX.h"
#include "framework/core/KXRectTransformExtension.h"
#include "framework/platform/KXMsg.h"

using engine::SceneObject;
using engine::UIRect;
using engine::Vec2;

namespace {
// Lays out pages inside a scroll view and drives them through a small state machine. A drag's
// start and end set the status; Update then waits for the scroll to slow down, picks a page from
// the position, pulls the view onto it and raises the page-changed event once it has settled.
// Positions are normalized, 0 for the first page and 1 for the last, and layout, snapping and dots
// share that measure. The layout pass can be repeated: it reuses pages by name and, while the
// engine runs, rebuilds the dots.
constexpr float kSettleDistance = 0.005f;  // normalized: close enough to snap exactly
constexpr float kAttractRate = 8.f;        // fraction of the remaining distance per second
constexpr float kSlowEnough = 500.f;       // interface units per second
constexpr float kSwipeShare = 0.15f;       // of a page: a swipe further than this moves on

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// "Page" + an index that prints back exactly as written (Page07 and Page3 (1) do not qualify).
bool IsPageName(const std::string& name) {
  if (!StartsWith(name, "Page")) return false;
  const char* first = name.data() + 4;
  const char* last = name.data() + name.size();
  int n = 0;
  auto [ptr, ec] = std::from_chars(first, last, n);
  // "07" parses as 7 and fails the print-back, while "3 (1)" stops before the end. A minus sign
  // passes, so "Page-1" counts as a page name.
  return ec == std::errc() && ptr == last && std::to_string(n) == name.substr(4);
}
}  // namespace

int KXPageViewChangedEvent::Add(KXPageViewChanged cb) {
  const int token = mNextToken.fetch_add(1);
  auto cur = mList.load();
  while (true) {
    // A failed exchange loads the list that won into cur, so the copy is made again from that one
    // and no concurrent change is lost. The callback is copied, not moved, because the loop may
    // need it again.
    auto next = std::make_shared<List>(*cur);
    next->push_back({token, cb});
    if (mList.compare_exchange_weak(cur, std::shared_ptr<const List>(std::move(next)))) return token;
  }
}

void KXPageViewChangedEvent::Remove(int token) {
  auto cur = mList.load();
  while (true) {
    auto next = std::make_shared<List>(*cur);
    // A token that is not in the list removes nothing, so a second Remove has no effect.
    std::erase_if(*next, [token](const Entry& e) { return e.token == token; });
    if (mList.compare_exchange_weak(cur, std::shared_ptr<const List>(std::move(next)))) return;
  }
}

bool KXPageViewChangedEvent::Empty() const { return mList.load()->empty(); }

void KXPageViewChangedEvent::Invoke(std::int32_t page) const {
  // The snapshot keeps the list alive during the loop, so a callback may add or remove entries.
  // Such changes count from the next Invoke on; an entry removed meanwhile is still called this
  // time.
  const auto list = mList.load();
  for (const Entry& e : *list)
    if (e.cb) e.cb(page);
}

bool KXPageView::Playing() {
  engine::Engine* e = engine::Engine::Current();
  return e && e->Started();
}

bool KXPageView::IndexInRange() const {
  return mPageCount页数 > 0 && mPageIndex第几页0起 >= 0 && mPageIndex第几页0起 < mPageCount页数;
}

UIRect* KXPageView::Viewport() const {
  // The scroll view's own reference wins; the lookup by name serves until the layout has filled it
  // in.
  if (mScrollRect && mScrollRect->viewport) return mScrollRect->viewport;
  SceneObject* v = Object()->FindChild("Viewport");
  return v ? v->GetBehaviour<UIRect>() : nullptr;
}

UIRect* KXPageView::Content() const {
  if (mScrollRect && mScrollRect->content) return mScrollRect->content;
  SceneObject* c = Object()->FindChild("Viewport/Content");
  return c ? c->GetBehaviour<UIRect>() : nullptr;
}

Vec2 KXPageView::PageViewSize尺寸() const {
  UIRect* r = Object()->GetBehaviour<UIRect>();
  return r ? KXRectTransformExtension::kxexGetSize(r) : Vec2{};
}

void KXPageView::PageViewSize尺寸(Vec2 size) {
  if (UIRect* r = Object()->GetBehaviour<UIRect>()) KXRectTransformExtension::kxexSetSize(r, size);
}

// The distance from one page to the next, not the width of a page: a 720 wide viewport with an
// offset of 20 gives 740.
float KXPageView::PageWidth() const {
  UIRect* v = Viewport();
  return (v ? v->Size().x : 0.f) + static_cast<float>(mPageOffset);
}

// Six pages give 1 / 5 = 0.2. One page divides by zero, so the callers here check the count first.
float KXPageView::PageStep() const { return 1.f / static_cast<float>(mPageCount页数 - 1); }

// Of six pages, index 2 lies at 2 / 5 = 0.4. A single page or an index out of range gives 0, the
// start.
float KXPageView::GetPageHorizontalNormalizedPosition(int i) const {
  if (mPageCount页数 > 1 && i >= 0 && i < mPageCount页数)
    return static_cast<float>(i) / static_cast<float>(mPageCount页数 - 1);
  return 0;
}

UIRect* KXPageView::GetSubPage取子页(int index) const {
  SceneObject* p = Object()->FindChild("Viewport/Content/Page" + std::to_string(index));
  return p ? p->GetBehaviour<UIRect>() : nullptr;
}

int KXPageView::PageAt(float candidate) const {
  // One page has no step: everything settles on it.
  if (mPageCount页数 <= 1) return 0;
  // The cast below rounds down, so callers first add their own share of a step. With six pages 0.5
  // is 2.5 steps and gives page 2. The clamp catches positions beyond either end, which elastic
  // scrolling allows.
  const float n = std::clamp(candidate / PageStep(), 0.f, static_cast<float>(mPageCount页数 - 1));
  return static_cast<int>(n);
}

void KXPageView::UpdatePageViewLayout修改了属性后更新外观() {
  if (!IndexInRange()) return;
  if (!mScrollRect) {
    KXMsg::msgBox(kNoScrollViewMessage);
    return;
  }
  engine::ScrollView& sv = *mScrollRect;
  // The scrollbar references are dropped here, before the bar objects themselves are destroyed
  // below.
  if (sv.vertical || !sv.horizontal || sv.horizontalScrollbar || sv.verticalScrollbar) {
    sv.vertical = false;
    sv.horizontal = true;
    sv.horizontalScrollbar = nullptr;
    sv.verticalScrollbar = nullptr;
  }
  if (sv.movementType != engine::ScrollMovement::Elastic || sv.elasticity != 0.1f || !sv.inertia ||
      sv.decelerationRate != 0.005f) {
    sv.movementType = engine::ScrollMovement::Elastic;
    sv.elasticity = 0.1f;
    sv.inertia = true;
    sv.decelerationRate = 0.005f;
  }
  const bool playing = Playing();
  for (const char* bar : {"Scrollbar Horizontal", "Scrollbar Vertical"}) {
    SceneObject* o = Object()->FindChild(bar);
    // Only a direct child counts, and one already waiting for its destruction is not destroyed
    // twice.
    if (!o || o->Parent() != Object() || o->IsPendingDestroy()) continue;
    if (playing) engine::Destroy(o);
    else engine::DestroyImmediate(o);
  }

  UIRect* viewport = Viewport();
  UIRect* content = Content();
  if (!viewport || !content) {
    KXMsg::msgBox(kNoScrollViewMessage);
    return;
  }
  if (!sv.viewport) sv.viewport = viewport;
  if (!sv.content) sv.content = content;

  if (!(viewport->AnchorMin() == Vec2{0, 0}) || !(viewport->AnchorMax() == Vec2{1, 1}) ||
      !(viewport->OffsetMin() == Vec2{0, 0}) || !(viewport->OffsetMax() == Vec2{0, 0}) ||
      !(viewport->Pivot() == Vec2{0, 1})) {
    viewport->SetAnchors({0, 0}, {1, 1});
    viewport->SetPivot({0, 1});
    viewport->SetSizeDelta({0, 0});
    viewport->SetAnchoredPosition({0, 0});
  }

  const float pageWidth = PageWidth();
  // With pages 740 apart and six of them, extra is 3700. Added to a 720 viewport that makes 4420:
  // six pages of 720 and five gaps of 20.
  const float extra = pageWidth * static_cast<float>(mPageCount页数) - pageWidth;
  if (!(content->AnchorMin() == Vec2{0, 0}) || !(content->AnchorMax() == Vec2{1, 1}) ||
      !(content->OffsetMin() == Vec2{0, 0}) || !(content->Pivot() == Vec2{0, 1}) ||
      std::fabs(content->OffsetMax().x - extra) > 1) {
    // One viewport wide plus one page for every page after the first, its pivot on the viewport's top left.
    content->SetAnchors({0, 0}, {1, 1});
    content->SetPivot({0, 1});
    content->SetSizeDelta({extra, 0});
    content->SetAnchoredPosition({0, 0});
  }

  const Vec2 viewSize = viewport->Size();
  SceneObject* contentObj = content->Object();
  for (int i = 0; i < mPageCount页数; ++i) {
    const std::string name = "Page" + std::to_string(i);
    SceneObject* page = nullptr;
    // A page waiting for destruction is passed over, or the layout would keep an object about to
    // vanish.
    for (size_t c = 0; c < contentObj->ChildCount() && !page; ++c)
      if (contentObj->Child(c)->Name() == name && !contentObj->Child(c)->IsPendingDestroy()) page = contentObj->Child(c);
    if (!page) {
      page = contentObj->AddChild(name);
      page->SetLayer(contentObj->Layer());
      page->AddBehaviour<UIRect>();
    }
    UIRect* r = page->GetBehaviour<UIRect>();
    if (!r) r = page->AddBehaviour<UIRect>();
    r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r->SetPivot({0.5f, 0.5f});
    r->SetSizeDelta(viewSize);
    // The pivot's place in the content, whose origin is its top-left corner.
    const Vec2 local{(static_cast<float>(i) + 0.5f) * pageWidth - static_cast<float>(mPageOffset) * 0.5f,
                     -0.5f * viewSize.y};
    const Vec2 contentSize = content->Size();
    // Pages are anchored at the content's centre, so the wanted place is turned into a distance
    // from there. In the 4420 wide content, page 0 has its middle at 0.5 * 740 - 10 = 360, which
    // becomes 360 - 2210 = -1850.
    const Vec2 anchorPoint{0.5f * contentSize.x, -0.5f * contentSize.y};
    r->SetAnchoredPosition(local - anchorPoint);
  }

  // Only the first child of each proper page name stays; pages beyond the count stay too.
  std::set<std::string> kept;
  // Everything that is not a kept page is removed from the content, so other widgets belong inside
  // a page and not beside the pages.
  for (size_t c = 0; c < contentObj->ChildCount(); ++c) {
    SceneObject* child = contentObj->Child(c);
    if (child->IsPendingDestroy()) continue;
    if (IsPageName(child->Name()) && kept.insert(child->Name()).second) continue;
    if (playing) {
      engine::Destroy(child);
    } else {
      engine::DestroyImmediate(child);
      // The immediate destruction moves the next child into slot c, which has to be looked at
      // again. At 0 the unsigned index wraps round and the loop's increment brings it back to 0.
      --c;
    }
  }

  // Laying out the content may have moved it to its start, so the current page is scrolled back
  // into view, after the content has its final width.
  sv.SetHorizontalNormalizedPosition(GetPageHorizontalNormalizedPosition(mPageIndex第几页0起));
  if (playing) CreatePageIndicator创建当前页指示器();
}

void KXPageView::CreatePageIndicator创建当前页指示器() {
  // The old highlight index and handles belong to dots that are about to be destroyed.
  mLastHighLight = -1;
  mIndicators.clear();
  UIRect* viewport = Viewport();
  if (!viewport) return;
  SceneObject* vo = viewport->Object();
  for (size_t c = vo->ChildCount(); c-- > 0;) {
    SceneObject* child = vo->Child(c);
    if (StartsWith(child->Name(), "Indicator") && !child->IsPendingDestroy()) engine::Destroy(child);
  }
  auto tmpl = KXResourcesKX::Load<const engine::Template>(kIndicatorTemplate);
  if (!tmpl) {
    KXMsg::msgBox(std::string("KXPageView: 资源 ") + kIndicatorTemplate + " 不存在，无法创建页指示器");
    return;
  }
  const Vec2 viewSize = viewport->Size();
  // Centres the row: for a 720 wide viewport and six dots 40 apart, (720 - 200) / 2 = 260, so the
  // dots run from 260 to 460.
  const float x0 = (viewSize.x - mIndicatorXOffsetX间隔 * static_cast<float>(mPageCount页数 - 1)) * 0.5f;
  for (int i = 0; i < mPageCount页数; ++i) {
    SceneObject* dot = engine::Instantiate(*tmpl, vo, false);
    dot->SetName("Indicator" + std::to_string(i));
    dot->SetLayerRecursively(Object()->Layer());
    engine::Image* im = dot->GetBehaviour<engine::Image>();
    if (im) im->color = mPageIndicator页指示器颜色;
    // Stored even when the dot has no image, so that index i keeps meaning dot i.
    mIndicators.emplace_back(im);
    if (UIRect* r = dot->GetBehaviour<UIRect>()) {
      KXRectTransformExtension::kxexSetSize(r, {mIndicatorWidth白块宽, mIndicatorWidth白块宽});
      // The viewport's origin is its top-left corner, so 140 above the bottom of a 1280 high
      // viewport is 140 - 1280 = -1140.
      const Vec2 local{mIndicatorXOffsetX间隔 * static_cast<float>(i) + x0, mIndicatorYPosY位置底往上 - viewSize.y};
      KXRectTransformExtension::kxexSetPositionOfPivot设置位置(r, local);
      r->ApplyLayout();
    }
  }
  Colour(mPageIndex第几页0起, mPageIndicatorHighLight页指示器高亮颜色);
}

void KXPageView::Colour(int indicator, engine::Color c) {
  // An index without a dot is ignored, as happens when the template failed to load and the list
  // stayed empty.
  if (indicator < 0 || indicator >= static_cast<int>(mIndicators.size())) return;
  if (engine::Image* im = mIndicators[static_cast<size_t>(indicator)].Get()) im->color = c;
}

void KXPageView::UpdatePageIndicator更新当前高亮页指示器() {
  // The old dot is reset before the new one is coloured; the other way round, an unchanged page
  // would lose its highlight.
  if (mLastHighLight != -1) Colour(mLastHighLight, mPageIndicator页指示器颜色);
  const float pos = mScrollRect ? mScrollRect->HorizontalNormalizedPosition() : 0.f;
  // Half a step makes PageAt's rounding down pick the nearest page: with six pages 0.29 gives 0.39
  // / 0.2 = 1.95, page 1, and 0.31 gives page 2.
  const int n = mPageCount页数 <= 1 ? 0 : PageAt(0.5f * PageStep() + pos);
  mLastHighLight = n;
  Colour(n, mPageIndicatorHighLight页指示器高亮颜色);
}

// Jumps without raising the event itself. The index must lie within the pages, since both the
// layout and Update return at once otherwise.
void KXPageView::GotoPageImmediate立即跳到无动画(int pageIndex) {
  UpdatePageViewLayout修改了属性后更新外观();
  mPageIndex第几页0起 = pageIndex;
  if (mScrollRect) mScrollRect->SetHorizontalNormalizedPosition(GetPageHorizontalNormalizedPosition(pageIndex));
}

// Stops a snap in progress: Update leaves the scroll position alone until the drag ends.
void KXPageView::OnBeginDrag(const engine::PointerEvent&) { mStatus = PageViewStatus::Draging正在滑动; }

void KXPageView::OnEndDrag(const engine::PointerEvent&) { mStatus = PageViewStatus::WaitVelocitySlowdown等待速度慢下来; }

void KXPageView::Awake() {
  // Built before the engine runs, the component keeps the layout in shape and does nothing else.
  if (Playing()) return;
  mScrollRect = Object()->GetBehaviour<engine::ScrollView>();
  if (mScrollRect) UpdatePageViewLayout修改了属性后更新外观();
}

void KXPageView::Start() {
  mScrollRect = Object()->GetBehaviour<engine::ScrollView>();
  // In a running engine a missing scroll view still goes to the layout, which reports it in a
  // message box; before that it is passed over silently.
  if (Playing() || mScrollRect) UpdatePageViewLayout修改了属性后更新外观();
}

void KXPageView::Update() {
  if (!Playing()) {
    // Fetched again on each update, so a scroll view added or removed while the layout is being
    // built is noticed.
    mScrollRect = Object()->GetBehaviour<engine::ScrollView>();
    if (mScrollRect) UpdatePageViewLayout修改了属性后更新外观();
    return;
  }
  if (!IndexInRange() || !mScrollRect) return;
  engine::ScrollView& sv = *mScrollRect;
  switch (mStatus) {
    case PageViewStatus::Attracting吸附中: {
      const float target = GetPageHorizontalNormalizedPosition(mPageIndex第几页0起);
      const float pos = sv.HorizontalNormalizedPosition();
      if (std::fabs(pos - target) < kSettleDistance) {
        mStatus = PageViewStatus::Idle静止;
        // On the page before anyone hears of it: a callback may itself jump to another page.
        sv.SetHorizontalNormalizedPosition(target);
        const bool raise = mNeedPageChangeCallback && !pageChanged事件.Empty();
        // Cleared before the call, so one settled change is raised once and whatever a callback
        // sets afterwards stands.
        mNeedPageChangeCallback = false;
        if (raise) pageChanged事件.Invoke(mPageIndex第几页0起);
      } else {
        // At 60 frames per second about 13% of the remaining distance goes per frame. The cap
        // keeps a frame longer than 1/8 s from shooting past the page.
        const float f = std::min(1.f, engine::Time::DeltaTime() * kAttractRate);
        sv.SetHorizontalNormalizedPosition(pos + (target - pos) * f);
      }
      break;
    }
    case PageViewStatus::WaitVelocitySlowdown等待速度慢下来:
      if (sv.velocity.Length() < kSlowEnough) {
        const float a = GetPageHorizontalNormalizedPosition(mPageIndex第几页0起);
        const float p = sv.HorizontalNormalizedPosition();
        const float step = mPageCount页数 > 1 ? PageStep() : 0.f;
        // The share depends on the direction, as PageAt rounds down. With six pages and page 2 at
        // 0.4, a swipe to 0.44 gives 0.61, page 3, while 0.42 gives 0.59 and falls back to page 2.
        // Backwards, 0.36 gives 0.39, page 1, and 0.38 gives 0.41, page 2.
        const float candidate = a > p ? p + kSwipeShare * step : p + (1 - kSwipeShare) * step;
        const int page = PageAt(candidate);
        // Only ever set here, not cleared, so a change whose snap was broken off by a new drag is
        // still reported later.
        if (page != mPageIndex第几页0起) mNeedPageChangeCallback = true;
        mPageIndex第几页0起 = page;
        mStatus = PageViewStatus::Attracting吸附中;
      }
      break;
    case PageViewStatus::Idle静止:
    case PageViewStatus::Draging正在滑动:
      break;
  }
  // Runs in every status, so the highlighted dot follows the finger during a drag as well.
  UpdatePageIndicator更新当前高亮页指示器();
}
