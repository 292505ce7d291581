// Lights join the render world while enabled.
#include "engine/render/Light.h"

#include "engine/render/RenderWorld.h"

namespace engine {

void Light::OnEnable() { RenderWorld::Get().AddLight(this); }

void Light::OnDisable() {
  if (RenderWorld* w = RenderWorld::Find()) w->RemoveLight(this);
}

}  // namespace engine
