// Interface rectangles: where a widget sits inside its parent rectangle. A rectangle is given by two anchors
// (fractions of the parent), a pivot (a fraction of itself), and either the anchored position plus size delta
// or the two edge offsets; both views stay in step. The pivot's place is the object's local position, so
// tweens and code that move the transform move the rectangle, and a parent that resizes moves its children
// the way their anchors ask. Units are canvas units (720 x 1280 on the reference screen).
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/resources/Assets.h"

namespace engine {

class Canvas;

// An axis-aligned rectangle: its lower-left corner and its size.
struct Rect2 {
  float x = 0, y = 0, width = 0, height = 0;
  Vec2 Min() const { return {x, y}; }
  Vec2 Max() const { return {x + width, y + height}; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vec2 Size() const { return {width, height}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  static Rect2 MinMax(Vec2 mn, Vec2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
  bool operator==(const Rect2&) const = default;
};

class UIRect : public Behaviour, public AnchoredTarget {
 public:
  Vec2 AnchorMin() const { return anchorMin_; }
  Vec2 AnchorMax() const { return anchorMax_; }
  Vec2 Pivot() const { return pivot_; }
  Vec2 SizeDelta() const { return sizeDelta_; }
  Vec2 AnchoredPosition() const;
  Vec2 OffsetMin() const;
  Vec2 OffsetMax() const;

  // Changing anchors or pivot keeps the anchored position and size delta, as the rectangle's data says.
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 mn, Vec2 mx);
  void SetPivot(Vec2 v);
  void SetSizeDelta(Vec2 v);
  void SetAnchoredPosition(Vec2 v) override;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  // Resizes along the anchors so that the rectangle gets this size (anchored position kept).
  void SetSize(Vec2 size);

  // AnchoredTarget: tweens and animation tracks move the rectangle through these.
  Vec2 GetAnchoredPosition() const override { return AnchoredPosition(); }

  // Computed, always current: the size, and the rectangle in the object's own space (origin at the pivot).
  Vec2 Size() const;
  Rect2 LocalRect() const;
  // The parent rectangle's size (the canvas size for a rectangle directly under a canvas).
  Vec2 ParentSize() const;
  // Corners in world space: bottom-left, top-left, top-right, bottom-right. Under a screen-space canvas the
  // world is the screen in pixels.
  void GetWorldCorners(Vec3 out[4]) const;
  // The canvas this rectangle belongs to (the outermost one above it), or none.
  Canvas* RootCanvas() const;
  // The bounding rectangle in screen pixels and in canvas units; empty when the canvas cannot be projected.
  Rect2 ScreenRect() const;
  Rect2 CanvasRect() const;
  Vec2 ScreenCenter() const { return ScreenRect().Center(); }

  // Lays the transform out again from the anchored position (the parent may have resized). The interface
  // system runs this top-down every frame; code that changes a parent's size may call it at once.
  void ApplyLayout() {
    Reshaped();
    Pull();
    Push();
  }

  UIRect() { Reshaped(); }
  void OnDestroy() override { Reshaped(); }
  // Rises whenever any rectangle comes, goes, or changes what its children are placed against (anchors,
  // pivot, size): with the hierarchy's version and the laid-out objects' moves it tells the interface when a
  // placement pass could change anything. A new anchored position alone places the rectangle at once.
  static std::uint64_t Reshapes();

 private:
  friend class UISystem;
  Vec2 AnchorReference(Vec2 parentSize, Vec2 parentPivot) const;
  Vec2 ParentPivot() const;
  Vec2 ParentAnchorReference() const;
  Canvas* DrivingCanvas() const;
  // Takes over a local position that someone else wrote since the rectangle last placed the transform.
  void Pull() const;
  void Push();
  void PushUndriven();  // Push() for a rectangle that has an object and no canvas driving it
  bool DrivenByCanvas() const;
  // The layout pass's step, with the parent's size and pivot already known; returns the size. `changed` is set
  // when the step took over a moved transform or placed it anew.
  Vec2 LayoutUnder(Vec2 parentSize, Vec2 parentPivot, bool& changed);
  static void Reshaped();

  Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
  mutable Vec2 anchoredPosition_{};
  mutable Vec2 lastLocal_{};
  mutable bool placed_ = false;
};

}  // namespace engine
