// Cameras: perspective (vertical field of view) or orthographic (half-height `orthographicSize`), near and
// far clip planes, a culling mask of layers, a drawing order (depth: lower draws first), how the picture is
// cleared, and a normalized viewport rectangle on the screen. Screen points are in pixels with the origin at
// the bottom left; the screen size is the device's. Each frame the render world fills every enabled camera's
// draw list, which a renderer (or a test) reads back.
// The world is left-handed with y up and the camera looking along its +z; the view matrix mirrors z so that
// the projection matrices follow the OpenGL convention (clip z in [-w, w]).
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Layers.h"
#include "engine/render/Bounds.h"

namespace engine {

class Renderer;
class Mesh;
class Material;

// One thing to draw for one camera this frame.
struct DrawItem {
  const Renderer* renderer = nullptr;
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  Mat4 world{};
  float distance = 0;  // along the camera's view direction to the centre of the renderer's bounds
  int queue = 0;
  int layer = 0;
};

// A run of consecutive draw items with the same material.
struct DrawBatch {
  const Material* material = nullptr;
  std::uint32_t first = 0;
  std::uint32_t count = 0;
};

class Camera : public Behaviour {
 public:
  // What is wiped before the camera draws: colour (to the background) and depth, depth only, or nothing.
  enum class ClearMode { ColourAndDepth, DepthOnly, None };
  struct Viewport {
    float x = 0, y = 0, w = 1, h = 1;
  };

  Camera() = default;

  bool Orthographic() const { return orthographic_; }
  void SetOrthographic(bool o) { orthographic_ = o; }
  float FieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float deg);
  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float s);
  float NearClip() const { return near_; }
  float FarClip() const { return far_; }
  void SetClipPlanes(float nearClip, float farClip);
  std::uint32_t CullingMask() const { return cullingMask_; }
  void SetCullingMask(std::uint32_t m) { cullingMask_ = m; }
  float Depth() const { return depth_; }
  void SetDepth(float d);
  ClearMode GetClearMode() const { return clear_; }
  void SetClearMode(ClearMode m) { clear_ = m; }
  Color BackgroundColor() const { return background_; }
  void SetBackgroundColor(Color c) { background_ = c; }
  const Viewport& Rect() const { return rect_; }
  void SetRect(Viewport r);

  // The camera's part of the screen in pixels.
  float PixelX() const;
  float PixelY() const;
  float PixelWidth() const;
  float PixelHeight() const;
  float Aspect() const;

  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;
  Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

  // World point to screen pixels; z is the distance in world units in front of the camera (negative behind).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The same in viewport coordinates (0..1 across the camera's rectangle).
  Vec3 WorldToViewport(Vec3 world) const;
  // Screen pixels and a distance in front of the camera back to a world point.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // The ray from the near plane through a screen point (perspective: away from the eye; orthographic: along
  // the view direction).
  Ray ScreenPointToRay(Vec2 screen) const;

  // Enabled cameras on active objects, lowest depth first (equal depths in the order they were enabled).
  static const std::vector<Camera*>& AllCameras();
  // The first of them tagged "MainCamera", or null.
  static Camera* Main();

  // What the render world gathered for this camera in this frame's gathering, which runs when a backend
  // draws or when one of these is first asked in the frame. A renderer that leaves is taken out at once; the
  // mesh and material pointers stay valid while the renderers keep them.
  const std::vector<DrawItem>& DrawItems() const;
  const std::vector<DrawBatch>& Batches() const;
  // The saturation of the camera's colour correction in that gathering (1 without one).
  float FrameSaturation() const;
  std::int64_t GatheredFrame() const { return gatheredFrame_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderWorld;
  bool orthographic_ = false;
  float fieldOfView_ = 60.f;
  float orthographicSize_ = 5.f;
  float near_ = 0.3f, far_ = 1000.f;
  std::uint32_t cullingMask_ = Layers::kEverything;
  float depth_ = 0;
  ClearMode clear_ = ClearMode::ColourAndDepth;
  Color background_ = Color::RGB8(49, 77, 121);
  Viewport rect_{};

  std::uint64_t sequence_ = 0;
  std::vector<DrawItem> items_;
  std::vector<DrawBatch> batches_;
  float frameSaturation_ = 1.f;
  std::int64_t gatheredFrame_ = -1;
};

}  // namespace engine
