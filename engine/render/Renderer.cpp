// Renderers: materials, own copies, and joining and leaving the render world with the enabled state.
#include "engine/render/Renderer.h"

#include "engine/render/RenderWorld.h"

namespace engine {

Renderer::~Renderer() {
  if (Registered())
    if (RenderWorld* w = RenderWorld::Find()) w->RemoveRenderer(this);
}

void Renderer::SetSharedMaterial(MaterialRef m) {
  shared_ = std::move(m);
  own_.reset();
}

Material* Renderer::GetMaterial() {
  if (!own_ && shared_) own_ = shared_->Clone();
  return own_.get();
}

void Renderer::SetMaterial(MaterialRef m) { own_ = std::move(m); }

Bounds Renderer::WorldBounds() const {
  const Mesh* mesh = DrawMesh();
  if (!mesh || !Object()) return {};
  return mesh->GetBounds().Transformed(Object()->WorldMatrix());
}

void Renderer::OnEnable() { RenderWorld::Get().AddRenderer(this); }

void Renderer::OnDisable() {
  if (RenderWorld* w = RenderWorld::Find()) w->RemoveRenderer(this);
}

}  // namespace engine
