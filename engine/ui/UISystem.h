// The interface system (order 500). After input each frame it routes the pointer: it hit-tests the canvases
// from the topmost down, and within a canvas the raycast targets from the last drawn down, then delivers
// press, release, click and drag events to the nearest handling object (PointerEvents.h); then it feeds typed
// text to the focused entry field. In the late phase it lays the rectangles out top-down and builds each
// canvas's draw list (what a renderer draws, in order, with screen corners and clipping); without a window it
// only places the rectangles there and builds the lists when they are asked for.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/core/System.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class InputField;

class UISystem : public System {
 public:
  UISystem();
  int Order() const override { return 500; }
  void BeginFrame() override;
  void LateUpdate() override;
  void EndOfFrame() override { layoutValid_ = false; }
  void OnSceneUnloaded(int) override {
    layoutValid_ = false;
    Unsettle();
  }

  // One entry per active object with a rectangle, in drawing order (parents before children, children in
  // order). `clip` is the index of the nearest enclosing RectMask entry, or -1.
  struct DrawItem {
    SceneObject* object = nullptr;
    UIRect* rect = nullptr;
    Graphic* graphic = nullptr;  // the first graphic on the object, if any
    int clip = -1;
    bool mask = false;
    bool projected = false;  // screen corners known (world canvases need an event camera)
    Vec2 screen[4];          // bottom-left, top-left, top-right, bottom-right, in pixels
  };

  // Lays out every canvas and rebuilds the draw lists now.
  void LayoutNow();
  // Canvases from the lowest to the topmost (the drawing order).
  const std::vector<Canvas*>& CanvasesInDrawOrder();
  // The draw list of a canvas from the last layout (empty for a canvas not laid out).
  const std::vector<DrawItem>& DrawList(const Canvas* c);
  // The raycast target under a screen point on the topmost canvas that has one there, or none.
  SceneObject* Raycast(Vec2 screen, Canvas** canvas = nullptr);

  // Text entry focus.
  void SetFocus(InputField* field);
  InputField* Focused() const { return focused_.Get(); }

  // Pixels a press must travel before it becomes a drag.
  float dragThreshold = 10;

  // Canvases register while enabled; the serial orders canvases of equal sort order.
  std::uint64_t RegisterCanvas(Canvas* c);
  void UnregisterCanvas(Canvas* c);

 private:
  struct CanvasEntry {
    Canvas* canvas;
    std::vector<DrawItem> items;
    // Whether the canvas reaches the screen at all: a world-space canvas without a camera to see it through
    // gets no corners, so its layout pass skips the world placement.
    bool projects = true;
    // What the last placement pass read, when it changed nothing: while all of it stays, another pass would
    // change nothing either, and the canvas is not walked.
    struct Settled {
      bool valid = false;
      bool screen = false;
      std::uint64_t hierarchy = 0, moves = 0, reshapes = 0, destroyed = 0;
      Vec2 size{}, pivot{};
    } settled;
  };
  static CanvasEntry::Settled Now(const Canvas* c);
  // Whether what the canvas's last placement pass read all stays (the cheap comparisons first).
  static bool StillSettled(const CanvasEntry& e);
  CanvasEntry* EntryOf(const Canvas* c);
  void Unsettle() {
    for (auto& e : entries_) e.settled.valid = false;
  }
  // The layout holds while no behaviour has been destroyed since (the draw lists point at them).
  bool LayoutCurrent() const { return layoutValid_ && layoutDestroyed_ == Behaviour::DestroyedCount(); }
  void SortCanvases();
  void LayoutCanvas(CanvasEntry& e);
  // The rectangles' placement alone, as a layout does it, without the draw lists (nobody is there to draw them).
  void PlaceRects();
  // An object's size and pivot under its parent's: the canvas's at the root, else its rectangle's (placing it);
  // without a rectangle both stay as they came.
  void SizeUnder(const CanvasEntry& e, UIRect* rect, bool isRoot, Vec2 parentSize, Vec2 parentPivot,
                        Vec2& size, Vec2& pivot);
  void PlaceUnder(CanvasEntry& e, SceneObject* o, Vec2 parentSize, Vec2 parentPivot, bool isRoot);
  void Visit(CanvasEntry& e, SceneObject* o, const Mat4& parentWorld, Vec2 parentSize, Vec2 parentPivot, int clip,
             bool isRoot);
  void RoutePointer();
  template <class I>
  SceneObject* FindHandler(SceneObject* from);
  template <class I, class F>
  void Deliver(SceneObject* target, F&& call);
  PointerEvent MakeEvent(Vec2 pos) const;

  std::vector<CanvasEntry> entries_;
  std::vector<Canvas*> order_;
  std::vector<Handle<Behaviour>> scratch_;
  std::uint64_t nextSerial_ = 1;
  bool layoutValid_ = false;
  std::uint64_t layoutDestroyed_ = 0;  // Behaviour::DestroyedCount() at the last layout
  // The enabled canvases, so that one destroyed while listed leaves entries_ as well.
  ComponentRegistry<Canvas> canvases_;
  bool orderDirty_ = true;
  bool placeOnly_ = false;  // the pass under way moves rectangles only and lists nothing
  bool placedSomething_ = false;  // the pass under way took over a moved transform or placed one anew

  struct Press {
    bool active = false;
    bool eligibleForClick = false;
    bool dragging = false;
    Vec2 pressPosition, lastPosition;
    Handle<SceneObject> hit, press, click, drag;
    Handle<Canvas> canvas;
  } press_;
  Handle<InputField> focused_;
};

}  // namespace engine
