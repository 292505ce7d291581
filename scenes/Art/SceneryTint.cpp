// Scenery colours for pooled tunnel segments.
#include "scenes/Art/SceneryTint.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "game/racers/Tunnle.h"

namespace scenes {

namespace {
engine::Handle<engine::SceneObject>& LinkSlot() {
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
  const auto& mats = wind ? con->FD_m : con->guan_m;
  int pick = wind ? con->FD_ran : con->guan_ran;
  if (pick < 0 || static_cast<size_t>(pick) >= mats.size()) return;
  const char* childName = wind ? "Wind" : nullptr;
  for (size_t i = 0; i < Object()->ChildCount(); ++i) {
    engine::SceneObject* c = Object()->Child(i);
    if (childName && c->Name() != childName) continue;
    if (auto* r = c->GetBehaviour<engine::MeshRenderer>()) r->SetSharedMaterial(mats[static_cast<size_t>(pick)]);
  }
}

}  // namespace scenes
