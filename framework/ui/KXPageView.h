// KXPageView: the engine's horizontal scroll view as a row of equally wide pages. It lays the pages out under
// "Viewport/Content" (Page0, Page1, ...), snaps to the nearest page once a swipe has slowed down, shows a row
// of indicator dots from the packaged "KXIndicator" template under "Viewport" with the current page's dot
// highlighted, and raises pageChanged事件 when a swipe has settled on another page. It sits on the scroll
// view's object ("Scroll View"). Built before the engine runs, it only keeps the layout in shape.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIRect.h"

enum class PageViewStatus : std::int32_t {
  Idle静止 = 0,
  Draging正在滑动 = 1,
  WaitVelocitySlowdown等待速度慢下来 = 2,
  Attracting吸附中 = 3,
};

using KXPageViewChanged = std::function<void(std::int32_t page)>;

// A multicast callback whose list is replaced as a whole on every change, so that subscribing from another
// thread never disturbs a call in progress.
class KXPageViewChangedEvent {
 public:
  // A token for Remove.
  int Add(KXPageViewChanged cb);
  void Remove(int token);
  bool Empty() const;
  void Invoke(std::int32_t page) const;

 private:
  struct Entry {
    int token;
    KXPageViewChanged cb;
  };
  using List = std::vector<Entry>;
  std::atomic<std::shared_ptr<const List>> mList{std::make_shared<const List>()};
  std::atomic<int> mNextToken{1};
};

class KXPageView : public engine::Behaviour, public engine::DragHandler {
 public:
  static constexpr const char* kIndicatorTemplate = "KXIndicator";

  std::int32_t mPageCount页数 = 6;
  std::int32_t mPageIndex第几页0起 = 0;
  bool mNeedPageChangeCallback = false;
  std::int32_t mPageOffset = 0;
  engine::Color mPageIndicator页指示器颜色{156 / 255.f, 156 / 255.f, 156 / 255.f, 1};
  engine::Color mPageIndicatorHighLight页指示器高亮颜色 = engine::Color::White();
  float mIndicatorXOffsetX间隔 = 40;
  float mIndicatorYPosY位置底往上 = 140;
  float mIndicatorWidth白块宽 = 20;
  KXPageViewChangedEvent pageChanged事件;
  engine::ScrollView* mScrollRect = nullptr;
  PageViewStatus mStatus = PageViewStatus::Idle静止;
  std::int32_t mLastHighLight = -1;

  engine::Vec2 PageViewSize尺寸() const;
  void PageViewSize尺寸(engine::Vec2 size);
  float PageWidth() const;
  engine::UIRect* GetCurrentPage取当前页() const { return GetSubPage取子页(mPageIndex第几页0起); }
  engine::UIRect* GetSubPage取子页(int indexFrom0起) const;
  void UpdatePageViewLayout修改了属性后更新外观();
  void GotoPageImmediate立即跳到无动画(int pageIndex下标0起);
  float GetPageHorizontalNormalizedPosition(int indexOfPage第几页) const;
  void CreatePageIndicator创建当前页指示器();
  void UpdatePageIndicator更新当前高亮页指示器();

  void OnBeginDrag(const engine::PointerEvent& e) override;
  void OnEndDrag(const engine::PointerEvent& e) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  // The normalized distance between neighbouring pages (infinite with one page).
  float PageStep() const;
  static constexpr const char* kNoScrollViewMessage =
      "KXPageView需要滚动视图：请先创建引擎的Scroll View，再把KXPageView加到名为\"Scroll View\"的物体上";

 private:
  static bool Playing();
  bool IndexInRange() const;
  engine::UIRect* Viewport() const;
  engine::UIRect* Content() const;
  // The page nearest to a normalized position, clamped to the pages.
  int PageAt(float candidate) const;
  void Colour(int indicator, engine::Color c);

  std::vector<engine::Handle<engine::Image>> mIndicators;
};
