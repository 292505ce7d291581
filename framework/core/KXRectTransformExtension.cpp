// Interface rectangle helpers: sizes through the edge offsets, corners through the pivot's local position.
#include "framework/core/KXRectTransformExtension.h"

using engine::Vec2;

void KXRectTransformExtension::kxexSetFillParent(Rect* r) {
  // With the anchors on the parent's corners, zero offsets lay each edge on the parent's edge, so
  // the rectangle follows the parent's size.
  r->SetAnchors({0, 0}, {1, 1});
  r->SetOffsetMin({0, 0});
  r->SetOffsetMax({0, 0});
}

void KXRectTransformExtension::kxexSetPivotAndAnchors(Rect* r, Vec2 v) {
  r->SetPivot(v);
  r->SetAnchors(v, v);
}

void KXRectTransformExtension::kxexSetPositionOfPivot设置位置(Rect* r, Vec2 p) {
  engine::SceneObject* o = r->Object();
  o->SetLocalPosition({p.x, p.y, o->LocalPosition().z});
}

void KXRectTransformExtension::kxexSetSize(Rect* r, Vec2 s) {
  // The size change is split by the pivot's share so that the pivot stays put. Going from width
  // 100 to 160 with pivot.x 0.25, d.x is 60: the left edge moves by -15 and the right edge by +45.
  Vec2 d = s - r->Size();
  Vec2 pivot = r->Pivot();
  Vec2 mn = r->OffsetMin(), mx = r->OffsetMax();
  r->SetOffsetMin({mn.x - d.x * pivot.x, mn.y - d.y * pivot.y});
  r->SetOffsetMax({mx.x + d.x * (1 - pivot.x), mx.y + d.y * (1 - pivot.y)});
}

void KXRectTransformExtension::kxexSetLeftBottomPosition(Rect* r, Vec2 p) {
  Vec2 size = r->Size(), pivot = r->Pivot();
  // The pivot lies pivot * size from the left bottom corner: for p.x 10, width 200 and pivot.x 0.5
  // it goes to 110.
  kxexSetPositionOfPivot设置位置(r, {p.x + pivot.x * size.x, p.y + pivot.y * size.y});
}

void KXRectTransformExtension::kxexSetLeftTopPosition(Rect* r, Vec2 p) {
  Vec2 size = r->Size(), pivot = r->Pivot();
  kxexSetPositionOfPivot设置位置(r, {p.x + pivot.x * size.x, p.y - (1 - pivot.y) * size.y});
}

void KXRectTransformExtension::kxexSetRightBottomPosition(Rect* r, Vec2 p) {
  Vec2 size = r->Size(), pivot = r->Pivot();
  kxexSetPositionOfPivot设置位置(r, {p.x - (1 - pivot.x) * size.x, p.y + pivot.y * size.y});
}

void KXRectTransformExtension::kxexSetRightTopPosition(Rect* r, Vec2 p) {
  Vec2 size = r->Size(), pivot = r->Pivot();
  // From the right and top edges the distance back to the pivot is (1 - pivot) * size.
  kxexSetPositionOfPivot设置位置(r, {p.x - (1 - pivot.x) * size.x, p.y - (1 - pivot.y) * size.y});
}
