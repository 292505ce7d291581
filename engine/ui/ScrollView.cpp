// Scroll views: bounds, dragging with rubber-banding, inertia, the elastic return and normalized positions.
#include "engine/ui/ScrollView.h"

#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
// Moves a content rectangle by its anchored position while measuring it in the viewport's space. A
// drag records where pointer and content began, and OnDrag places the content from those two
// points, corrected by CalculateOffset. LateUpdate then does the rest each frame: it samples the
// velocity during a drag, glides or springs back after it, and reports changes. ContentBounds and
// ViewBounds underlie the limits, the normalized positions and the change test alike.
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far a drag past the end actually moves the content: less and less the further it goes.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  // The result stays below viewSize however far the drag goes, and keeps the sign of over. For
  // over 100 and a view of 200, 0.55 * 100 / 200 = 0.275, and (1 - 1 / 1.275) * 200 gives about
  // 43.
  return (1.f - 1.f / (std::fabs(over) * 0.55f / viewSize + 1.f)) * viewSize * (over < 0 ? -1.f : 1.f);
}
}  // namespace

UIRect* ScrollView::View() const {
  if (viewport) return viewport;
  return Object() ? Object()->GetBehaviour<UIRect>() : nullptr;
}

Rect2 ScrollView::ViewBounds() const {
  UIRect* v = View();
  return v ? v->LocalRect() : Rect2{};
}

Rect2 ScrollView::ContentBounds() const {
  UIRect* v = View();
  if (!content || !v) return {};
  Vec3 w[4];
  content->GetWorldCorners(w);
  // Starts inverted, so that the first corner replaces both extremes.
  Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
  for (auto& p : w) {
    Vec3 l = v->Object()->InverseTransformPoint(p);
    mn = {std::min(mn.x, l.x), std::min(mn.y, l.y)};
    mx = {std::max(mx.x, l.x), std::max(mx.y, l.y)};
  }
  // Content smaller than the view counts as view-sized, placed around its pivot.
  Rect2 view = ViewBounds();
  Vec2 size = mx - mn, pos = (mn + mx) * 0.5f;
  Vec2 pivot = content->Pivot();
  for (int a = 0; a < 2; ++a) {
    float excess = At(view.Size(), a) - At(size, a);
    if (excess > 0) {
      // Keeps the pivot's side in place while the size grows. With a view of 100, content from -30
      // to 30 and pivot 1, the centre moves by -40 * 0.5 to -20, and the bounds become -70 to 30:
      // the upper edge has not moved.
      At(pos, a) -= excess * (At(pivot, a) - 0.5f);
      At(size, a) = At(view.Size(), a);
    }
  }
  return {pos.x - size.x * 0.5f, pos.y - size.y * 0.5f, size.x, size.y};
}

Vec2 ScrollView::CalculateOffset(Vec2 delta) const {
  Vec2 offset{};
  if (movementType == ScrollMovement::Unrestricted) return offset;
  Rect2 c = ContentBounds(), v = ViewBounds();
  Vec2 mn = c.Min() + delta, mx = c.Max() + delta;
  for (int a = 0; a < 2; ++a) {
    if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
    float minOffset = At(v.Min(), a) - At(mn, a);
    float maxOffset = At(v.Max(), a) - At(mx, a);
    // A negative value means a gap at the view's lower edge, a positive one a gap at its upper
    // edge. For a view 0 to 100 and content 10 to 210 the offset is -10. The small tolerance keeps
    // rounding from counting as out of bounds.
    if (minOffset < -0.001f) At(offset, a) = minOffset;
    else if (maxOffset > 0.001f) At(offset, a) = maxOffset;
  }
  return offset;
}

void ScrollView::SetContentAnchoredPosition(Vec2 p) {
  if (!content) return;
  Vec2 cur = content->AnchoredPosition();
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  if (p != cur) content->SetAnchoredPosition(p);
}

float ScrollView::GetNormalized(int axis) const {
  Rect2 c = ContentBounds(), v = ViewBounds();
  float hidden = At(c.Size(), axis) - At(v.Size(), axis);
  // With nothing hidden the division below would be by about zero, so the answer is just one end
  // or the other.
  if (hidden <= 0.001f) return At(v.Min(), axis) > At(c.Min(), axis) ? 1.f : 0.f;
  return (At(v.Min(), axis) - At(c.Min(), axis)) / hidden;
}

void ScrollView::SetNormalized(int axis, float value) {
  if (!content || !std::isfinite(value)) return;
  Rect2 c = ContentBounds(), v = ViewBounds();
  float hidden = At(c.Size(), axis) - At(v.Size(), axis);
  float wantMin = At(v.Min(), axis) - value * hidden;
  Vec2 pos = content->AnchoredPosition();
  // Shifts the anchored position by as much as the lower edge must move. For a view 0 to 100,
  // content 300 long and value 0.25, hidden is 200 and the edge belongs at -50.
  float target = At(pos, axis) + wantMin - At(c.Min(), axis);
  if (std::fabs(At(pos, axis) - target) > 0.01f) {
    At(pos, axis) = target;
    content->SetAnchoredPosition(pos);
    // Otherwise leftover inertia would carry the content away from the position just set.
    At(velocity, axis) = 0;
  }
}

bool ScrollView::ScreenToView(Vec2 screen, Vec2& local) const {
  UIRect* v = View();
  if (!v) return false;
  Canvas* c = v->RootCanvas();
  if (!c || !c->IsScreenSpace()) return false;
  // Screen pixels are used directly as world coordinates here, which is why other kinds of canvas
  // are turned down above.
  Vec3 l = v->Object()->InverseTransformPoint({screen.x, screen.y, 0});
  local = {l.x, l.y};
  return true;
}

void ScrollView::OnInitializePotentialDrag(const PointerEvent&) { velocity = {}; }

void ScrollView::OnBeginDrag(const PointerEvent& e) {
  if (!content) return;
  // From where the press began, so that the content stays under the finger (the drag threshold is not lost).
  if (!ScreenToView(e.pressPosition, pointerStart_)) return;
  contentStart_ = content->AnchoredPosition();
  dragging_ = true;
}

void ScrollView::OnDrag(const PointerEvent& e) {
  if (!dragging_ || !content) return;
  Vec2 local;
  if (!ScreenToView(e.position, local)) return;
  Vec2 pos = contentStart_ + (local - pointerStart_);
  // CalculateOffset measures from where the content stands now, so it needs the step from there,
  // not the step from the drag's start.
  Vec2 offset = CalculateOffset(pos - content->AnchoredPosition());
  // This puts the content fully back within bounds; the elastic case then gives back a damped part
  // of the overshoot.
  pos += offset;
  if (movementType == ScrollMovement::Elastic) {
    Rect2 v = ViewBounds();
    if (offset.x != 0) pos.x -= RubberDelta(offset.x, v.width);
    if (offset.y != 0) pos.y -= RubberDelta(offset.y, v.height);
  }
  SetContentAnchoredPosition(pos);
}

void ScrollView::OnEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollView::OnDisable() {
  dragging_ = false;
  velocity = {};
}

void ScrollView::LateUpdate() {
  if (!content) return;
  // Unscaled time keeps scrolling independent of the game's time scale.
  float dt = Time::UnscaledDeltaTime();
  if (dt <= 0) return;
  Vec2 offset = CalculateOffset({});
  Vec2 anchored = content->AnchoredPosition();
  if (!dragging_ && (offset != Vec2{} || velocity != Vec2{})) {
    Vec2 pos = anchored;
    for (int a = 0; a < 2; ++a) {
      // The spring replaces inertia on an axis that is out of bounds, and starts from the current
      // velocity so the motion has no jump.
      if (movementType == ScrollMovement::Elastic && At(offset, a) != 0) {
        float speed = At(velocity, a);
        At(pos, a) = mathf::SmoothDamp(At(anchored, a), At(anchored, a) + At(offset, a), speed, elasticity,
                                       std::numeric_limits<float>::infinity(), dt);
        if (std::fabs(speed) < 1) speed = 0;
        At(velocity, a) = speed;
      } else if (inertia) {
        // The power makes the loss independent of the frame rate: at 0.135, a speed of 1000 falls
        // to 135 after one second, however many frames that took.
        At(velocity, a) *= std::pow(decelerationRate, dt);
        if (std::fabs(At(velocity, a)) < 1) At(velocity, a) = 0;
        At(pos, a) += At(velocity, a) * dt;
      } else {
        At(velocity, a) = 0;
      }
    }
    // The content has not moved yet, so the whole step from anchored is tested.
    if (movementType == ScrollMovement::Clamped) pos += CalculateOffset(pos - anchored);
    SetContentAnchoredPosition(pos);
    anchored = content->AnchoredPosition();
  }
  if (dragging_ && inertia) {
    // Blends towards the latest speed to smooth out uneven pointer steps; a frame of 0.1 seconds
    // or more takes the new speed outright.
    Vec2 now = (anchored - prevPosition_) / dt;
    velocity = Vec2::LerpUnclamped(velocity, now, std::min(1.f, dt * 10.f));
  }
  Rect2 cb = ContentBounds(), vb = ViewBounds();
  // The bounds are compared too, so resizing the content or view also reports. The first pass only
  // records a baseline.
  if (!hasPrev_ || anchored != prevPosition_ || !(cb == prevContent_) || !(vb == prevView_)) {
    if (hasPrev_ && onValueChanged) onValueChanged(NormalizedPosition());
    prevPosition_ = anchored;
    prevContent_ = cb;
    prevView_ = vb;
    hasPrev_ = true;
  }
}

}  // namespace engine
