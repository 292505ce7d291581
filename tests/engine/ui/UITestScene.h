// Small builders for interface test scenes: a screen canvas with the reference scaler, rectangles, images
// and buttons placed by anchors.
#pragma once
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

namespace uitest {

// Builds interface objects for tests inside a scene the caller already has: a root canvas first,
// then rectangles placed under it or under any other object. The builders stack: an image is a
// centre-anchored rectangle with an image behaviour added, and a button is such an image with a
// button behaviour on the same object.
inline engine::SceneObject* MakeCanvas(engine::Scene& s, const std::string& name, int sortingOrder = 0) {
  engine::SceneObject* o = s.CreateObject(name);
  o->AddBehaviour<engine::UIRect>();
  o->AddBehaviour<engine::Canvas>()->sortingOrder = sortingOrder;
  o->AddBehaviour<engine::CanvasScaler>();
  return o;
}

inline engine::UIRect* AddRect(engine::SceneObject* parent, const std::string& name, engine::Vec2 anchorMin,
                               engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 pos, engine::Vec2 size) {
  engine::SceneObject* o = parent->AddChild(name);
  auto* r = o->AddBehaviour<engine::UIRect>();
  // With anchors {0, 0} to {1, 1} and a zero size the rectangle fills its parent, so under a 200
  // by 100 canvas it measures 200 by 100.
  r->SetAnchors(anchorMin, anchorMax);
  r->SetPivot(pivot);
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(pos);
  return r;
}

// A centred image of the given size at an anchored position.
inline engine::Image* AddImage(engine::SceneObject* parent, const std::string& name, engine::Vec2 pos,
                               engine::Vec2 size) {
  auto* r = AddRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
  return r->Object()->AddBehaviour<engine::Image>();
}

inline engine::Button* AddButton(engine::SceneObject* parent, const std::string& name, engine::Vec2 pos,
                                 engine::Vec2 size, int* clicks) {
  engine::Image* im = AddImage(parent, name, pos, size);
  auto* b = im->Object()->AddBehaviour<engine::Button>();
  // The listener keeps the raw pointer, so the counter must outlive every click; a null pointer
  // adds no listener.
  if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
  return b;
}

}  // namespace uitest
