// Materials: how a renderer's surface looks (colour, optional texture and overlay, lit or unlit) and when it
// is drawn (render queue: geometry 2000 is drawn first, front to back; queues above 2500 are drawn afterwards,
// back to front). The transparent flag asks for alpha blending. `Version()` rises on every change.
// Materials are shared between renderers; a renderer's own copy comes from Renderer::GetMaterial().
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/resources/Assets.h"

namespace engine {

class Material : public Tintable {
 public:
  static constexpr int kQueueGeometry = 2000;
  static constexpr int kQueueTransparent = 3000;
  // Queues above this one are sorted back to front.
  static constexpr int kQueueLastOpaque = 2500;

  explicit Material(std::string name = "Material", Color color = Color::White(), bool transparent = false);
  // A copy with its own identity (the name gets " copy").
  std::shared_ptr<Material> Clone() const;

  const std::string& Name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); ++version_; }
  Color GetColor() const override { return color_; }
  void SetColor(Color c) override;
  const TextureRef& Texture() const { return texture_; }
  void SetTexture(TextureRef t);
  int RenderQueue() const { return renderQueue_; }
  void SetRenderQueue(int q);
  // Setting the flag moves a material in the default geometry queue to the transparent queue, and back.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool t);
  bool Unlit() const { return unlit_; }
  void SetUnlit(bool u);
  bool SortsBackToFront() const { return renderQueue_ > kQueueLastOpaque; }
  // A second picture laid over the surface in the same pass, unlit, blended by its own alpha and fogged with
  // the rest: streaks on a wall then cost no pass of their own. It is read at the mesh's texture coordinates
  // times `tiling`, so it may repeat at its own rate. None by default.
  const TextureRef& Overlay() const { return overlay_; }
  Vec2 OverlayTiling() const { return overlayTiling_; }
  void SetOverlay(TextureRef t, Vec2 tiling = {1, 1});

  std::uint32_t Version() const { return version_; }
  // A process-unique number, stable for the material's life (batching and sorting use it, not addresses).
  std::uint64_t Id() const { return id_; }

 private:
  std::string name_;
  Color color_;
  TextureRef texture_;
  int renderQueue_;
  bool transparent_;
  bool unlit_ = false;
  TextureRef overlay_;
  Vec2 overlayTiling_{1, 1};
  std::uint32_t version_ = 1;
  std::uint64_t id_;
};
using MaterialRef = std::shared_ptr<Material>;

}  // namespace engine
