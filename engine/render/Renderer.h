// Renderers: behaviours that put something into the draw lists of the cameras that see their layer.
// Renderer holds the material (shared, or the renderer's own copy) and joins the render world while it is
// enabled on an active object; MeshRenderer draws a mesh with the object's world matrix.
#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class RenderWorld;

class Renderer : public Behaviour {
 public:
  Renderer() = default;
  explicit Renderer(MaterialRef material) : shared_(std::move(material)) {}
  ~Renderer() override;

  // The material this renderer was given; changing it changes every renderer that shares it.
  const MaterialRef& SharedMaterial() const { return shared_; }
  // Sets the shared material and drops this renderer's own copy.
  void SetSharedMaterial(MaterialRef m);
  // This renderer's own copy of its shared material, made on first use, so that a change (colour, queue)
  // reaches this renderer only. Null when there is no material at all.
  Material* GetMaterial();
  // Gives this renderer its own material outright.
  void SetMaterial(MaterialRef m);
  bool HasOwnMaterial() const { return static_cast<bool>(own_); }
  // What is drawn: the own copy when there is one, else the shared material (null: the default material).
  const Material* DrawMaterial() const { return own_ ? own_.get() : shared_.get(); }

  virtual const Mesh* DrawMesh() const = 0;
  // The box holding what is drawn, in world space, as the object stands now (empty without a mesh).
  Bounds WorldBounds() const;

  // Joining and leaving the render world; a derived renderer that overrides these calls them.
  void OnEnable() override;
  void OnDisable() override;

  // In the render world's list; the render world's bookkeeping below is the placement computed once per
  // gathering.
  bool Registered() const { return Listed(); }

 private:
  friend class RenderWorld;
  MaterialRef shared_;
  MaterialRef own_;
  std::uint64_t sequence_ = 0;  // registration order, for stable ordering of equal draws
  Mat4 worldMatrix_{};
  Bounds worldBounds_{};
};

class MeshRenderer : public Renderer {
 public:
  MeshRenderer() = default;
  MeshRenderer(ConstMeshRef mesh, MaterialRef material) : Renderer(std::move(material)), mesh_(std::move(mesh)) {}
  const ConstMeshRef& GetMesh() const { return mesh_; }
  void SetMesh(ConstMeshRef m) { mesh_ = std::move(m); }
  const Mesh* DrawMesh() const override { return mesh_.get(); }

 private:
  ConstMeshRef mesh_;
};

}  // namespace engine
