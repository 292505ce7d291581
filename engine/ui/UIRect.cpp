// Interface rectangles: the anchor arithmetic, the two views of the rectangle, and world and screen corners.
#include "engine/ui/UIRect.h"

#include "engine/ui/Canvas.h"

namespace engine {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
Vec2 Lerp2(Vec2 a, Vec2 b, Vec2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

UIRect* ParentRect(const SceneObject* o) {
  SceneObject* p = o ? o->Parent() : nullptr;
  return p ? p->GetBehaviour<UIRect>() : nullptr;
}
}  // namespace

// The outermost screen-space canvas on this rectangle's own object, which sizes it; none otherwise.
Canvas* UIRect::DrivingCanvas() const {
  if (!Object()) return nullptr;
  Canvas* c = Object()->GetBehaviour<Canvas>();
  return c && c->IsScreenSpace() && RootCanvas() == c ? c : nullptr;
}

bool UIRect::DrivenByCanvas() const { return DrivingCanvas() != nullptr; }

Canvas* UIRect::RootCanvas() const {
  Canvas* found = nullptr;
  for (SceneObject* o = Object(); o; o = o->Parent())
    if (Canvas* c = o->GetBehaviour<Canvas>()) found = c;
  return found;
}

Vec2 UIRect::ParentSize() const {
  SceneObject* p = Object() ? Object()->Parent() : nullptr;
  if (!p) return {};
  if (UIRect* r = p->GetBehaviour<UIRect>()) return r->Size();
  if (Canvas* c = p->GetBehaviour<Canvas>()) return c->CanvasSize();
  return {};
}

Vec2 UIRect::ParentPivot() const {
  if (UIRect* r = ParentRect(Object())) return r->Pivot();
  return {0.5f, 0.5f};
}

// ParentSize() and ParentPivot() together, asking the parent for its rectangle once.
Vec2 UIRect::ParentAnchorReference() const {
  SceneObject* p = Object() ? Object()->Parent() : nullptr;
  if (!p) return AnchorReference({}, {0.5f, 0.5f});
  if (UIRect* r = p->GetBehaviour<UIRect>()) return AnchorReference(r->Size(), r->Pivot());
  if (Canvas* c = p->GetBehaviour<Canvas>()) return AnchorReference(c->CanvasSize(), {0.5f, 0.5f});
  return AnchorReference({}, {0.5f, 0.5f});
}

Vec2 UIRect::Size() const {
  if (Canvas* c = DrivingCanvas()) return c->CanvasSize();
  // Both anchors at one point: the size is the size delta whatever the parent's, and the walk up to the
  // canvas that asking the parent costs (every anchored move asks its parent for its size) is not needed.
  if (anchorMin_ == anchorMax_) return sizeDelta_;
  return Mul(ParentSize(), anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect2 UIRect::LocalRect() const {
  Vec2 s = Size();
  return {-s.x * pivot_.x, -s.y * pivot_.y, s.x, s.y};
}

Vec2 UIRect::AnchorReference(Vec2 parentSize, Vec2 parentPivot) const {
  return Mul(parentSize, Lerp2(anchorMin_, anchorMax_, pivot_) - parentPivot);
}

void UIRect::Pull() const {
  if (!Object() || DrivenByCanvas()) return;
  Vec3 lp = Object()->LocalPosition();
  Vec2 local{lp.x, lp.y};
  if (placed_ && local == lastLocal_) return;
  anchoredPosition_ = local - ParentAnchorReference();
  lastLocal_ = local;
  placed_ = true;
}

namespace {
std::uint64_t gReshapes = 0;
}  // namespace

std::uint64_t UIRect::Reshapes() { return gReshapes; }
void UIRect::Reshaped() { ++gReshapes; }

void UIRect::Push() {
  if (!Object() || DrivenByCanvas()) return;
  PushUndriven();
}

void UIRect::PushUndriven() {
  Object()->MarkLaidOut();
  Vec2 local = anchoredPosition_ + ParentAnchorReference();
  Vec3 lp = Object()->LocalPosition();
  if (lp.x != local.x || lp.y != local.y) {
    SceneObject::QuietLayoutMoves quiet;
    Object()->SetLocalPosition({local.x, local.y, lp.z});
  }
  lastLocal_ = local;
  placed_ = true;
}

Vec2 UIRect::LayoutUnder(Vec2 parentSize, Vec2 parentPivot, bool& changed) {
  Object()->MarkLaidOut();
  Vec2 ref = AnchorReference(parentSize, parentPivot);
  Vec3 lp = Object()->LocalPosition();
  Vec2 local{lp.x, lp.y};
  if (!placed_ || local != lastLocal_) {
    anchoredPosition_ = local - ref;  // moved by someone else: the transform wins
    changed = true;
  } else {
    Vec2 want = anchoredPosition_ + ref;
    if (want != local) {
      SceneObject::QuietLayoutMoves quiet;
      Object()->SetLocalPosition({want.x, want.y, lp.z});
      changed = true;
    }
    local = want;
  }
  lastLocal_ = local;
  placed_ = true;
  return anchorMin_ == anchorMax_ ? sizeDelta_ : Mul(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
}

Vec2 UIRect::AnchoredPosition() const {
  Pull();
  return anchoredPosition_;
}
Vec2 UIRect::OffsetMin() const { return AnchoredPosition() - Mul(sizeDelta_, pivot_); }
Vec2 UIRect::OffsetMax() const { return AnchoredPosition() + Mul(sizeDelta_, Vec2::One() - pivot_); }

void UIRect::SetAnchorMin(Vec2 v) {
  Reshaped();
  Pull();
  anchorMin_ = v;
  Push();
}
void UIRect::SetAnchorMax(Vec2 v) {
  Reshaped();
  Pull();
  anchorMax_ = v;
  Push();
}
void UIRect::SetAnchors(Vec2 mn, Vec2 mx) {
  Reshaped();
  Pull();
  anchorMin_ = mn;
  anchorMax_ = mx;
  Push();
}
void UIRect::SetPivot(Vec2 v) {
  Reshaped();
  Pull();
  pivot_ = v;
  Push();
}
void UIRect::SetSizeDelta(Vec2 v) {
  Reshaped();
  Pull();
  sizeDelta_ = v;
  Push();
}
void UIRect::SetAnchoredPosition(Vec2 v) {
  // What Pull() would take over from the transform, the new position replaces at once: only Push() is left,
  // with the question whether the canvas drives this rectangle asked once (markers and bars move this way
  // every frame).
  anchoredPosition_ = v;
  if (!Object() || DrivenByCanvas()) return;
  PushUndriven();
}
void UIRect::SetOffsetMin(Vec2 v) {
  Reshaped();
  Pull();
  Vec2 d = v - (anchoredPosition_ - Mul(sizeDelta_, pivot_));
  sizeDelta_ -= d;
  anchoredPosition_ += Mul(d, Vec2::One() - pivot_);
  Push();
}
void UIRect::SetOffsetMax(Vec2 v) {
  Reshaped();
  Pull();
  Vec2 d = v - (anchoredPosition_ + Mul(sizeDelta_, Vec2::One() - pivot_));
  sizeDelta_ += d;
  anchoredPosition_ += Mul(d, pivot_);
  Push();
}
void UIRect::SetSize(Vec2 size) { SetSizeDelta(size - Mul(ParentSize(), anchorMax_ - anchorMin_)); }

void UIRect::GetWorldCorners(Vec3 out[4]) const {
  Rect2 r = LocalRect();
  Vec3 local[4] = {{r.x, r.y, 0}, {r.x, r.y + r.height, 0}, {r.x + r.width, r.y + r.height, 0}, {r.x + r.width, r.y, 0}};
  if (!Object()) {
    for (int i = 0; i < 4; ++i) out[i] = local[i];
    return;
  }
  Mat4 m = Object()->WorldMatrix();
  for (int i = 0; i < 4; ++i) out[i] = m.MultiplyPoint(local[i]);
}

Rect2 UIRect::ScreenRect() const {
  Canvas* c = RootCanvas();
  if (!c) return {};
  Vec3 w[4];
  GetWorldCorners(w);
  Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
  for (auto& p : w) {
    Vec2 s;
    if (!c->WorldToScreen(p, s)) return {};
    mn = {std::min(mn.x, s.x), std::min(mn.y, s.y)};
    mx = {std::max(mx.x, s.x), std::max(mx.y, s.y)};
  }
  return Rect2::MinMax(mn, mx);
}

Rect2 UIRect::CanvasRect() const {
  Canvas* c = RootCanvas();
  if (!c) return {};
  Vec3 w[4];
  GetWorldCorners(w);
  SceneObject* co = c->Object();
  Vec2 origin = Mul(c->CanvasSize(), c->CanvasPivot());
  Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
  for (auto& p : w) {
    Vec3 l = co->InverseTransformPoint(p);
    Vec2 q = Vec2{l.x, l.y} + origin;
    mn = {std::min(mn.x, q.x), std::min(mn.y, q.y)};
    mx = {std::max(mx.x, q.x), std::max(mx.y, q.y)};
  }
  return Rect2::MinMax(mn, mx);
}

}  // namespace engine
