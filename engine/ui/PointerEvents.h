// Pointer events and the handler interfaces behaviours implement to receive them. The interface system finds,
// for each event, the nearest object from the one under the pointer up to its ancestors that has a behaviour
// with the matching interface, and delivers the event to every such behaviour on that object.
#pragma once
#include "engine/math/Math.h"

namespace engine {

class SceneObject;
class Canvas;

struct PointerEvent {
  Vec2 position;       // screen pixels, bottom-left origin
  Vec2 delta;          // movement since the last event of this press
  Vec2 pressPosition;  // where the press began
  SceneObject* hitObject = nullptr;    // the raycast target under the pointer
  SceneObject* pressObject = nullptr;  // the object that took the press
  Canvas* canvas = nullptr;            // the canvas of the hit
  bool dragging = false;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEvent& e) = 0;
};

class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEvent& e) = 0;
};

// A click: press and release over the same handler, not turned into a drag of another object.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEvent& e) = 0;
};

// Drags: a press that moves further than the drag threshold. The object chosen at the press keeps the drag
// until release, wherever the pointer goes.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnInitializePotentialDrag(const PointerEvent& /*e*/) {}
  virtual void OnBeginDrag(const PointerEvent& /*e*/) {}
  virtual void OnDrag(const PointerEvent& /*e*/) {}
  virtual void OnEndDrag(const PointerEvent& /*e*/) {}
};

}  // namespace engine
