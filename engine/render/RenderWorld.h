// The render world: the rendering facility of the engine (system order 900). It knows the enabled cameras,
// renderers and lights and holds the render settings (ambient light and fog). In the rendering phase of each
// frame it gathers, for every enabled camera in depth order, the renderers whose layer is in the camera's
// culling mask and whose bounds touch its view: sorted by render queue, opaque queues grouped by material and
// front to back, queues above 2500 back to front, then cut into batches of one material. The gathering runs
// when it is needed: a windowed backend calls Gather() before it draws, and a camera's draw list gathers
// when first read in a frame, so a headless run that reads none gathers nothing. The lists are reused, so a
// steady frame allocates nothing.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/System.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {

struct RenderSettings {
  enum class FogMode { Linear };
  Color ambientColor = Color(0.4f, 0.4f, 0.4f, 1);
  bool fog = false;
  Color fogColor = Color(0.5f, 0.5f, 0.5f, 1);
  FogMode fogMode = FogMode::Linear;
  float fogStartDistance = 0.f;
  float fogEndDistance = 300.f;
  // How much of a surface `distance` ahead of the camera (along its view) shows through the fog: 1 at the
  // start distance or nearer, 0 at the end distance or beyond; 1 when fog is off.
  float FogVisibility(float distance) const;
};

class RenderWorld : public System {
 public:
  RenderWorld();
  int Order() const override { return 900; }
  void Render() override;

  // The running engine's render world (created on first use), or null without an engine.
  static RenderWorld& Get();
  static RenderWorld* Find();

  // Fills every enabled camera's draw list now.
  void Gather();
  // Gathers unless this frame has gathered already.
  void GatherIfStale();
  std::int64_t GatheredFrame() const { return gatheredFrame_; }

  RenderSettings& Settings() { return settings_; }
  const std::vector<Camera*>& Cameras();
  const std::vector<Renderer*>& Renderers() const { return renderers_.Items(); }
  const std::vector<Light*>& Lights() const { return lights_.Items(); }
  // The first enabled light, or null.
  Light* MainLight() const { return lights_.empty() ? nullptr : lights_[0]; }
  // What renderers without a material draw with.
  const Material& DefaultMaterial() const { return defaultMaterial_; }

  void AddRenderer(Renderer* r);
  void RemoveRenderer(Renderer* r);
  void AddCamera(Camera* c);
  void RemoveCamera(Camera* c);
  void CamerasMoved() { camerasSorted_ = false; }
  void AddLight(Light* l);
  void RemoveLight(Light* l);

 private:
  void SortCameras();
  void GatherCamera(Camera& cam);
  static void BuildBatches(Camera& cam);

  RenderSettings settings_;
  Material defaultMaterial_;
  ComponentRegistry<Renderer> renderers_{RegistryOrder::Swap, 1024};
  ComponentRegistry<Camera> cameras_{RegistryOrder::Kept, 16};    // kept in depth order
  ComponentRegistry<Light> lights_{RegistryOrder::Kept, 8};       // the first light stays the main one
  bool camerasSorted_ = true;
  std::uint64_t nextSequence_ = 1;
  std::int64_t gatheredFrame_ = -1;
};

}  // namespace engine
