// KXRectTransformExtension: helpers on interface rectangles: filling the parent, pivot and anchors in one go,
// sizes kept around the pivot, and placing a rectangle by one of its corners. Sizes are in interface units,
// positions local to the parent.
#pragma once
#include "engine/math/Math.h"
#include "engine/ui/UIRect.h"

class KXRectTransformExtension {
 public:
  using Rect = engine::UIRect;
  // Anchors (0,0)-(1,1), both offsets zero.
  static void kxexSetFillParent(Rect* r);
  static void kxexSetPivotAndAnchors(Rect* r, engine::Vec2 v);
  // The pivot's local position (x and y; z kept).
  static void kxexSetPositionOfPivot设置位置(Rect* r, engine::Vec2 p);
  static engine::Vec2 kxexGetSize(const Rect* r) { return r->Size(); }
  static float kxexGetWidth(const Rect* r) { return r->Size().x; }
  static float kxexGetHeight(const Rect* r) { return r->Size().y; }
  // Grows or shrinks around the pivot, whatever the anchors.
  static void kxexSetSize(Rect* r, engine::Vec2 s);
  static void kxexSetWidth(Rect* r, float w) { kxexSetSize(r, {w, r->Size().y}); }
  static void kxexSetHeight(Rect* r, float h) { kxexSetSize(r, {r->Size().x, h}); }
  // Places the rectangle so that the named corner sits at p (local z kept).
  static void kxexSetLeftBottomPosition(Rect* r, engine::Vec2 p);
  static void kxexSetLeftTopPosition(Rect* r, engine::Vec2 p);
  static void kxexSetRightBottomPosition(Rect* r, engine::Vec2 p);
  static void kxexSetRightTopPosition(Rect* r, engine::Vec2 p);
};
