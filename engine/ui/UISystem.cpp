// The interface system: canvas order, layout and draw lists, hit-testing, pointer routing and text focus.
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/InputField.h"

namespace engine {

namespace {
// Twice the signed area of triangle a, b, p: positive when p lies to the left of the line from a
// to b, negative to the right. With a (0,0), b (10,0) and p (5,3) it gives 10 * 3 - 0 * 5 = 30.
float Cross(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Inside (or on the edge of) a convex quadrilateral given in either winding; degenerate ones hold nothing.
bool InQuad(const Vec2 q[4], Vec2 p) {
  float area = Cross(q[0], q[1], q[2]) + Cross(q[0], q[2], q[3]);
  if (std::fabs(area) < 1e-6f) return false;
  bool pos = false, neg = false;
  // A point inside lies on the same side of all four edges, so a mix of signs means outside. In
  // the square (0,0), (0,10), (10,10), (10,0), the point (15,5) gives -150 on the first edge and
  // +50 on the third. Values within 1e-4 of zero count for neither side, which keeps the edges
  // inside.
  for (int i = 0; i < 4; ++i) {
    float c = Cross(q[i], q[(i + 1) & 3], p);
    if (c > 1e-4f) pos = true;
    if (c < -1e-4f) neg = true;
  }
  return !(pos && neg);
}

// Compared before sortingOrder, so an overlay canvas with order 0 still draws over any other mode
// with order 50.
int ModeRank(const Canvas* c) { return c->renderMode == CanvasRenderMode::ScreenSpaceOverlay ? 1 : 0; }
}  // namespace

UISystem::UISystem() {
  canvases_.OnDestroyed([this](Canvas& c) { UnregisterCanvas(&c); });
}

std::uint64_t UISystem::RegisterCanvas(Canvas* c) {
  // Registering a listed canvas again keeps its entry and its serial, so its place among equals
  // does not change.
  if (!canvases_.Add(*c)) return c->Serial();
  entries_.push_back({c, {}, true, {}});
  orderDirty_ = true;
  layoutValid_ = false;
  return nextSerial_++;
}

// order_ may still hold the pointer after this; clearing layoutValid_ makes the next reader run a
// layout, which rebuilds order_ before anything is read from it.
void UISystem::UnregisterCanvas(Canvas* c) {
  canvases_.Remove(*c);
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [c](const CanvasEntry& e) { return e.canvas == c; }),
                 entries_.end());
  orderDirty_ = true;
  layoutValid_ = false;
}

// The pointer goes into entries_, so it holds only until a canvas is registered or unregistered.
UISystem::CanvasEntry* UISystem::EntryOf(const Canvas* c) {
  for (auto& e : entries_)
    if (e.canvas == c) return &e;
  return nullptr;
}

void UISystem::SortCanvases() {
  order_.clear();
  for (auto& e : entries_) order_.push_back(e.canvas);
  // std::sort does not keep equal elements in order, so the serial settles ties: of two canvases
  // with equal mode and order, the one registered later ends up on top.
  std::sort(order_.begin(), order_.end(), [](const Canvas* a, const Canvas* b) {
    if (ModeRank(a) != ModeRank(b)) return ModeRank(a) < ModeRank(b);
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->Serial() < b->Serial();
  });
  orderDirty_ = false;
}

const std::vector<Canvas*>& UISystem::CanvasesInDrawOrder() {
  if (!LayoutCurrent()) LayoutNow();
  return order_;
}

const std::vector<UISystem::DrawItem>& UISystem::DrawList(const Canvas* c) {
  // Returned by reference for an unknown canvas, so it has to outlive the call.
  static const std::vector<DrawItem> kEmpty;
  if (!LayoutCurrent()) LayoutNow();
  CanvasEntry* e = EntryOf(c);
  return e ? e->items : kEmpty;
}

void UISystem::LateUpdate() {
  // Without a window nothing draws the lists this frame: the rectangles are still placed now, as the game sees
  // them, and the lists are made when asked for (the layout goes stale at the end of the frame anyway).
  if (!Engine::Get().GetBackend().HasWindow()) {
    PlaceRects();
    return;
  }
  LayoutNow();
}

// Taken after the canvas has been laid out, so the counters already include whatever that pass
// itself changed.
UISystem::CanvasEntry::Settled UISystem::Now(const Canvas* c) {
  CanvasEntry::Settled n;
  n.valid = true;
  n.screen = c->IsScreenSpace();
  n.hierarchy = SceneObject::HierarchyVersion();
  n.moves = SceneObject::LaidOutMoves();
  n.reshapes = UIRect::Reshapes();
  n.destroyed = Behaviour::DestroyedCount();
  n.size = c->CanvasSize();
  n.pivot = c->CanvasPivot();
  return n;
}

bool UISystem::StillSettled(const CanvasEntry& e) {
  const CanvasEntry::Settled& s = e.settled;
  if (!s.valid || s.hierarchy != SceneObject::HierarchyVersion() || s.moves != SceneObject::LaidOutMoves() ||
      s.reshapes != UIRect::Reshapes() || s.destroyed != Behaviour::DestroyedCount() ||
      s.screen != e.canvas->IsScreenSpace())
    return false;
  // A world-space canvas takes its size and pivot from its own rectangle, whose changes count as reshapes;
  // a screen-space one from the screen and its scaler, which nothing counts.
  return !s.screen || (e.canvas->CanvasSize() == s.size && e.canvas->CanvasPivot() == s.pivot);
}

void UISystem::PlaceRects() {
  placeOnly_ = true;
  for (auto& e : entries_) {
    if (StillSettled(e)) {
      // A settled canvas skips LayoutCanvas, which would otherwise clear the list, so items from
      // an earlier full layout are dropped here.
      e.items.clear();
      continue;
    }
    placedSomething_ = false;
    LayoutCanvas(e);
    e.settled = Now(e.canvas);
    // A pass that moved something has not shown that the result is stable. If nothing else
    // changes, the first pass moves rectangles and stays invalid, the second changes nothing and
    // becomes valid, and the third is skipped.
    e.settled.valid = !placedSomething_;
  }
  placeOnly_ = false;
  // The draw lists are empty now, so the next query has to run a full layout.
  layoutValid_ = false;
}

void UISystem::LayoutNow() {
  // A full pass may place rectangles anew: the next placement pass walks every canvas again.
  Unsettle();
  // Sort orders may change at any time; the list is short.
  SortCanvases();
  for (auto& e : entries_) LayoutCanvas(e);
  layoutValid_ = true;
  // Draw items hold raw pointers to behaviours; any later destruction makes this count differ, and
  // LayoutCurrent() then refuses the lists.
  layoutDestroyed_ = Behaviour::DestroyedCount();
}

void UISystem::LayoutCanvas(CanvasEntry& e) {
  // Cleared before the early returns, so an inactive or nested canvas is left with an empty list,
  // which Raycast skips.
  e.items.clear();
  Canvas* c = e.canvas;
  SceneObject* root = c->Object();
  if (!root || c->IsDestroyed() || !c->IsActiveAndEnabled()) return;
  // A nested canvas is laid out as part of the canvas above it.
  for (SceneObject* o = root->Parent(); o; o = o->Parent())
    if (o->GetBehaviour<Canvas>()) return;
  // Has to come before Visit, which reads the root's local matrix.
  c->PlaceOnScreen();
  e.projects = c->IsScreenSpace() || c->eventCamera;
  Mat4 parentWorld = e.projects && root->Parent() ? root->Parent()->WorldMatrix() : Mat4{};
  Visit(e, root, parentWorld, {}, {0.5f, 0.5f}, -1, true);
}

void UISystem::SizeUnder(const CanvasEntry& e, UIRect* rect, bool isRoot, Vec2 parentSize, Vec2 parentPivot,
                         Vec2& size, Vec2& pivot) {
  if (isRoot) {
    size = e.canvas->CanvasSize();
    pivot = e.canvas->CanvasPivot();
  } else if (rect) {
    // LayoutUnder only ever sets the flag, never clears it, so one moved rectangle marks the whole
    // pass.
    size = rect->LayoutUnder(parentSize, parentPivot, placedSomething_);
    pivot = rect->Pivot();
  }
}

void UISystem::Visit(CanvasEntry& e, SceneObject* o, const Mat4& parentWorld, Vec2 parentSize, Vec2 parentPivot,
                     int clip, bool isRoot) {
  // Returning before the children are reached drops the whole subtree.
  if (!o->ActiveSelf() || o->IsDestroyed()) return;
  if (placeOnly_) {
    PlaceUnder(e, o, parentSize, parentPivot, isRoot);
    return;
  }
  UIRect* rect = nullptr;
  Graphic* graphic = nullptr;
  bool mask = false;
  // The first live rectangle and the first live graphic win, enabled or not; Raycast checks the
  // graphic's Enabled() itself. A mask counts only while enabled.
  for (size_t i = 0, n = o->BehaviourCount(); i < n; ++i) {
    Behaviour* b = o->BehaviourAt(i);
    if (b->IsDestroyed()) continue;
    if (!rect)
      if (auto* r = detail::BehaviourCast<UIRect>(b)) {
        rect = r;
        continue;
      }
    if (!graphic)
      if (auto* g = detail::BehaviourCast<Graphic>(b)) {
        graphic = g;
        continue;
      }
    if (!mask && b->Enabled() && detail::BehaviourCast<RectMask>(b)) mask = true;
  }
  // Sizes flow down: a child's size follows from its parent's, computed once per object.
  Vec2 size{}, pivot{0.5f, 0.5f};
  // LayoutUnder may write the local position, so this has to run before LocalMatrix() is read
  // below.
  SizeUnder(e, rect, isRoot, parentSize, parentPivot, size, pivot);
  Mat4 world = e.projects ? parentWorld * o->LocalMatrix() : Mat4{};
  int childClip = clip;
  if (rect) {
    DrawItem item;
    item.object = o;
    item.rect = rect;
    item.graphic = graphic;
    // The clip handed down from above: an object's own mask cuts its children, not itself.
    item.clip = clip;
    item.mask = mask;
    // The rectangle in the object's own space, with the pivot at the origin: size 200 x 100 with
    // pivot (0.5, 0) starts at (-100, 0).
    Rect2 r{-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
    Vec3 local[4] = {{r.x, r.y, 0}, {r.x, r.y + r.height, 0}, {r.x + r.width, r.y + r.height, 0}, {r.x + r.width, r.y, 0}};
    item.projected = e.projects;
    // One corner that cannot be projected ends the loop and leaves the item unprojected, so
    // hit-testing ignores it.
    for (int k = 0; k < 4 && item.projected; ++k)
      item.projected = e.canvas->WorldToScreen(world.MultiplyPoint(local[k]), item.screen[k]);
    e.items.push_back(item);
    // An index rather than a pointer, because the vector may reallocate as the children are added.
    if (mask) childClip = static_cast<int>(e.items.size()) - 1;
  }
  // Children of an object without a rectangle measure against nothing, as ParentSize() says.
  if (!rect && !isRoot) size = {};
  for (size_t i = 0, n = o->ChildCount(); i < n; ++i) Visit(e, o->Child(i), world, size, pivot, childClip, false);
}

void UISystem::PlaceUnder(CanvasEntry& e, SceneObject* o, Vec2 parentSize, Vec2 parentPivot, bool isRoot) {
  // Visit's walk and size flow, keeping only what moves objects: the first live rectangle on each object.
  UIRect* rect = nullptr;
  for (size_t i = 0, n = o->BehaviourCount(); i < n && !rect; ++i) {
    Behaviour* b = o->BehaviourAt(i);
    if (!b->IsDestroyed()) rect = detail::BehaviourCast<UIRect>(b);
  }
  Vec2 size{}, pivot{0.5f, 0.5f};
  SizeUnder(e, rect, isRoot, parentSize, parentPivot, size, pivot);
  if (!rect && !isRoot) size = {};
  for (size_t i = 0, n = o->ChildCount(); i < n; ++i) {
    SceneObject* c = o->Child(i);
    // The same test Visit makes on entry; the root has already passed it there.
    if (c->ActiveSelf() && !c->IsDestroyed()) PlaceUnder(e, c, size, pivot, false);
  }
}

SceneObject* UISystem::Raycast(Vec2 p, Canvas** canvasOut) {
  if (!LayoutCurrent()) LayoutNow();
  // The decrement sits in the test because the index is unsigned: three canvases are tried as 2,
  // 1, 0.
  for (size_t ci = order_.size(); ci-- > 0;) {
    Canvas* c = order_[ci];
    CanvasEntry* e = EntryOf(c);
    if (!e || e->items.empty()) continue;
    auto& items = e->items;
    for (size_t i = items.size(); i-- > 0;) {
      const DrawItem& it = items[i];
      if (!it.graphic || !it.graphic->raycastTarget || !it.graphic->Enabled() || !it.projected) continue;
      if (!InQuad(it.screen, p)) continue;
      bool clipped = false;
      // Climbs from mask to enclosing mask until -1; the point has to be inside all of them. An
      // item with clip 2, whose mask has clip 0, is tested against items 2 and 0. A mask without
      // screen corners hides everything under it.
      for (int k = it.clip; k >= 0 && !clipped; k = items[static_cast<size_t>(k)].clip)
        clipped = !items[static_cast<size_t>(k)].projected || !InQuad(items[static_cast<size_t>(k)].screen, p);
      if (clipped) continue;
      if (canvasOut) *canvasOut = c;
      return it.object;
    }
  }
  if (canvasOut) *canvasOut = nullptr;
  return nullptr;
}

// Starts at the object itself and climbs. An object whose handlers are all disabled is passed
// over, so the event can go to an ancestor. The interface is found by dynamic_cast on each
// behaviour.
template <class I>
SceneObject* UISystem::FindHandler(SceneObject* from) {
  for (SceneObject* o = from; o; o = o->Parent())
    for (size_t i = 0, n = o->BehaviourCount(); i < n; ++i) {
      Behaviour* b = o->BehaviourAt(i);
      if (dynamic_cast<I*>(b) && b->IsActiveAndEnabled()) return o;
    }
  return nullptr;
}

template <class I, class F>
void UISystem::Deliver(SceneObject* target, F&& call) {
  if (!target || target->IsDestroyed()) return;
  // Handlers may add or remove behaviours: take the list first and check each one before the call.
  size_t base = scratch_.size();
  for (size_t i = 0, n = target->BehaviourCount(); i < n; ++i) {
    Behaviour* b = target->BehaviourAt(i);
    if (dynamic_cast<I*>(b)) scratch_.emplace_back(b);
  }
  size_t end = scratch_.size();
  for (size_t i = base; i < end; ++i) {
    // The handle gives null once its behaviour is gone, and the enabled check skips one switched
    // off by an earlier handler.
    Behaviour* b = scratch_[i].Get();
    if (!b || !b->IsActiveAndEnabled()) continue;
    Engine::Get().Guard(b, "pointer event", [&] { call(*dynamic_cast<I*>(b)); });
  }
  scratch_.resize(base);
}

PointerEvent UISystem::MakeEvent(Vec2 pos) const {
  PointerEvent ev;
  ev.position = pos;
  // Measured from lastPosition, so events have to be made before that is updated: from (100,200)
  // to (104,197) the delta is (4,-3).
  ev.delta = pos - press_.lastPosition;
  ev.pressPosition = press_.pressPosition;
  ev.hitObject = press_.hit.Get();
  ev.pressObject = press_.press.Get();
  ev.canvas = press_.canvas.Get();
  ev.dragging = press_.dragging;
  return ev;
}

// Routing goes first because a press may change the focus; the field is read afterwards, so typed
// text goes to the field focused now.
void UISystem::BeginFrame() {
  RoutePointer();
  InputField* f = focused_.Get();
  if (f && f->IsActiveAndEnabled()) f->ProcessTyping(Engine::Get().InputData());
}

void UISystem::RoutePointer() {
  InputState& in = Engine::Get().InputData();
  bool pressed = in.PointerPressedThisFrame();
  bool released = in.PointerReleasedThisFrame();
  Vec2 pos = in.PointerPosition();
  if (!pressed && !released && !press_.active) return;

  if (pressed) {
    LayoutNow();
    Canvas* canvas = nullptr;
    SceneObject* hit = Raycast(pos, &canvas);
    press_ = Press{};
    press_.active = true;
    // Both start at the press point, so the press events carry a zero delta.
    press_.pressPosition = press_.lastPosition = pos;
    press_.hit = hit;
    press_.canvas = canvas;
    // A press outside the focused field ends its editing.
    if (InputField* f = focused_.Get())
      if (!hit || !(hit == f->Object() || hit->IsChildOf(f->Object()))) SetFocus(nullptr);
    if (hit) {
      // Each role is looked up separately and may land on different objects: with a button inside
      // a dragging list, the button gets press and click while the list gets the drag.
      press_.press = FindHandler<PointerDownHandler>(hit);
      press_.click = FindHandler<PointerClickHandler>(hit);
      press_.drag = FindHandler<DragHandler>(hit);
      press_.eligibleForClick = press_.click.Get() != nullptr;
      PointerEvent ev = MakeEvent(pos);
      Deliver<PointerDownHandler>(press_.press.Get(), [&](PointerDownHandler& h) { h.OnPointerDown(ev); });
      Deliver<DragHandler>(press_.drag.Get(), [&](DragHandler& h) { h.OnInitializePotentialDrag(ev); });
    }
  }
  if (!press_.active) return;

  // Movement while held (and up to the release point).
  if (pos != press_.lastPosition || (!press_.dragging && press_.drag)) {
    // Distance counts from the press point, not the last frame: at 4 pixels a frame in a straight
    // line, a threshold of 10 is reached on the third frame (12).
    if (!press_.dragging && press_.drag && Vec2::Distance(pos, press_.pressPosition) >= dragThreshold) {
      press_.dragging = true;
      // A drag taken by another object cancels the press: the pressed control lets go and will not click.
      if (press_.press && press_.press.Get() != press_.drag.Get()) {
        PointerEvent up = MakeEvent(pos);
        Deliver<PointerUpHandler>(press_.press.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(up); });
        // Keeps the release below from sending OnPointerUp a second time.
        press_.press.Reset();
      }
      // An object that handles both drag and click stays eligible, so it can still be clicked
      // after a drag.
      if (press_.click.Get() != press_.drag.Get()) press_.eligibleForClick = false;
      PointerEvent ev = MakeEvent(pos);
      ev.dragging = true;
      Deliver<DragHandler>(press_.drag.Get(), [&](DragHandler& h) { h.OnBeginDrag(ev); });
    }
    // On the frame a drag begins, OnDrag follows OnBeginDrag with the same delta, provided the
    // pointer moved.
    if (press_.dragging && pos != press_.lastPosition) {
      PointerEvent ev = MakeEvent(pos);
      Deliver<DragHandler>(press_.drag.Get(), [&](DragHandler& h) { h.OnDrag(ev); });
    }
    press_.lastPosition = pos;
  }

  // Also ends the press when the pointer is no longer held but no release was reported this frame.
  if (released || !in.PointerHeld()) {
    SceneObject* over = Raycast(pos);
    PointerEvent ev = MakeEvent(pos);
    // MakeEvent fills in the object hit at the press; the release events report what is under the
    // pointer now.
    ev.hitObject = over;
    Deliver<PointerUpHandler>(press_.press.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(ev); });
    // Compares handlers, not hit objects: pressing a button's label and releasing on its
    // background still clicks.
    if (press_.eligibleForClick && over && FindHandler<PointerClickHandler>(over) == press_.click.Get())
      Deliver<PointerClickHandler>(press_.click.Get(), [&](PointerClickHandler& h) { h.OnPointerClick(ev); });
    if (press_.dragging)
      Deliver<DragHandler>(press_.drag.Get(), [&](DragHandler& h) { h.OnEndDrag(ev); });
    // Cleared last, since the deliveries above still read its handles.
    press_ = Press{};
  }
}

void UISystem::SetFocus(InputField* field) {
  InputField* old = focused_.Get();
  if (old == field) return;
  // Set before the old field is told, so OnFocusLost already sees the new focus, and clearing the
  // focus again from there returns at once if it is already empty.
  focused_ = field;
  if (old) old->OnFocusLost();
}

}  // namespace engine
