// Scroll views: a content rectangle dragged about inside a viewport rectangle. Dragging moves the content
// with the pointer (rubber-banding past the ends when elastic); after release it glides on with inertia,
// losing speed by the deceleration rate per second, and an elastic view springs back within its bounds over
// about `elasticity` seconds. The normalized position is 0 with the content's left (bottom) edge at the
// viewport's and 1 with its right (top) edge there. Other behaviours on the same object (a page view) get
// the same drag begin and end events.
#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIRect.h"

namespace engine {

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

class ScrollView : public Behaviour, public DragHandler {
 public:
  UIRect* content = nullptr;
  UIRect* viewport = nullptr;  // none: the scroll view's own rectangle
  SceneObject* horizontalScrollbar = nullptr;
  SceneObject* verticalScrollbar = nullptr;
  bool horizontal = true;
  bool vertical = false;
  ScrollMovement movementType = ScrollMovement::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  std::function<void(Vec2)> onValueChanged;

  Vec2 velocity{};
  bool IsDragging() const { return dragging_; }
  void StopMovement() { velocity = {}; }

  Vec2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vec2 v) {
    SetHorizontalNormalizedPosition(v.x);
    SetVerticalNormalizedPosition(v.y);
  }
  float HorizontalNormalizedPosition() const { return GetNormalized(0); }
  float VerticalNormalizedPosition() const { return GetNormalized(1); }
  void SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
  void SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }

  // The content's and the viewport's bounds in the viewport's own space.
  Rect2 ContentBounds() const;
  Rect2 ViewBounds() const;

  void OnInitializePotentialDrag(const PointerEvent& e) override;
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  UIRect* View() const;
  bool ScreenToView(Vec2 screen, Vec2& local) const;
  float GetNormalized(int axis) const;
  void SetNormalized(int axis, float v);
  // How far the content must move (per axis) to lie within the bounds after moving by delta.
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentAnchoredPosition(Vec2 p);

  bool dragging_ = false;
  Vec2 pointerStart_{};
  Vec2 contentStart_{};
  Vec2 prevPosition_{};
  Rect2 prevContent_{}, prevView_{};
  bool hasPrev_ = false;
};

}  // namespace engine
