// Scenery colours for pooled tunnel segments.
#include "scenes/Art/SceneryTint.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "game/racers/Tunnle.h"

namespace scenes {

namespace {
engine::Handle<engine::SceneObject>& LinkSlot() {
  // One slot for the whole process: the last link to awake replaces the one before it.
  static engine::Handle<engine::SceneObject> slot;
  return slot;
}
}  // namespace

void SceneryLink::Awake() { LinkSlot() = Object(); }

TunnleCon* SceneryLink::Current() {
  engine::SceneObject* o = LinkSlot().Get();
  return o ? o->GetBehaviour<TunnleCon>() : nullptr;
}

void SceneryTint::OnMessage(std::string_view message, const std::any&) {
  if (message == "OnSpawned") Apply();
}

void SceneryTint::Apply() {
  TunnleCon* con = SceneryLink::Current();
  if (!con) return;
  engine::MaterialRef m;
  if (wind) {
    // An index outside the list leaves m empty, so the segment keeps the materials it already has.
    if (con->FD_ran >= 0 && static_cast<size_t>(con->FD_ran) < con->FD_m.size())
      m = con->FD_m[static_cast<size_t>(con->FD_ran)];
  } else {
    m = con->TubeMaterial();
  }
  if (!m) return;
  const char* childName = wind ? "Wind" : nullptr;
  for (size_t i = 0; i < Object()->ChildCount(); ++i) {
    engine::SceneObject* c = Object()->Child(i);
    // A wind segment repaints only its direct children named "Wind"; a tube segment repaints each
    // direct child that has a mesh renderer.
    if (childName && c->Name() != childName) continue;
    if (auto* r = c->GetBehaviour<engine::MeshRenderer>()) r->SetSharedMaterial(m);
  }
}

}  // namespace scenes
