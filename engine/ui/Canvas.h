// Canvases: the roots of interface hierarchies. A screen-space canvas covers the screen; its size in canvas
// units is the screen size divided by its scale factor (from a CanvasScaler on the same object), and the
// engine places its object so that world space under it is the screen in pixels. A world-space canvas lives
// under its object's transform in world units (the labels over racers); it takes part in pointer events only
// when it has an event camera to project with. Canvases draw and receive taps in sort order, highest on top.
// Also here: the scaler, the rectangle mask that clips a subtree, and the projection interface cameras offer.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/UIRect.h"

namespace engine {

// Anything that maps world points to screen pixels (bottom-left origin); cameras implement it.
class ScreenProjector {
 public:
  virtual ~ScreenProjector() = default;
  // False when the point cannot be seen (behind the camera).
  virtual bool WorldToScreen(Vec3 world, Vec2& screen) const = 0;
};

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Behaviour {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  // Higher draws later and gets taps first. Overlay canvases lie above camera and world canvases.
  int sortingOrder = 0;
  // Projection for world-space canvases (pointer events and screen rectangles); none leaves them out.
  const ScreenProjector* eventCamera = nullptr;
  // Scale factor used when the object has no CanvasScaler.
  float scaleFactor = 1;

  bool IsScreenSpace() const { return renderMode != CanvasRenderMode::WorldSpace; }
  // Pixels per canvas unit: the scaler's factor, else scaleFactor. World-space canvases use 1.
  float ScaleFactor() const;
  // The canvas's size in canvas units and its pivot (screen-space: the screen / scale factor, centred).
  Vec2 CanvasSize() const;
  Vec2 CanvasPivot() const;
  bool WorldToScreen(Vec3 world, Vec2& screen) const;
  // Places a screen-space canvas's object: centred on the screen, scaled by the scale factor. The placement
  // is local, so a screen-space canvas belongs at the root of its scene (or under untransformed objects).
  void PlaceOnScreen();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Registration order, used to break ties of sort order (the canvas opened later lies on top).
  std::uint64_t Serial() const { return serial_; }

 private:
  std::uint64_t serial_ = 0;
};

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// Scales a canvas to the screen: with ScaleWithScreenSize the factor blends, on a logarithmic scale, the
// width ratio and the height ratio to the reference resolution (match 0 keeps the width, 1 the height).
class CanvasScaler : public Behaviour {
 public:
  CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{720, 1280};
  float matchWidthOrHeight = 0;
  float scaleFactor = 1;  // ConstantPixelSize

  float ComputeScaleFactor(Vec2 screenSize) const;
  static float MatchScale(Vec2 screen, Vec2 reference, float match);

 private:
  // The last match and what it was worked out from: every rectangle's size asks for it, and it rarely changes.
  mutable bool matched_ = false;
  mutable Vec2 matchedScreen_{}, matchedReference_{};
  mutable float matchedWeight_ = 0, matchedScale_ = 1;
};

// Clips the pointer (and, in a renderer, the drawing) of its object's subtree to the object's rectangle.
class RectMask : public Behaviour {};

}  // namespace engine
