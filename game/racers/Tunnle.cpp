// The self-laying tunnel and the random materials of its scenery.
#include "game/racers/Tunnle.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/random/Random.h"
#include "engine/render/Renderer.h"
#include "framework/core/KXPool.h"
#include "game/progression/GamePool.h"

namespace {
constexpr float kSegmentLength = 1180.f;
constexpr float kBehindCamera = 300.f;
}  // namespace

void Tunnle::Start() {
  PlayerCamera = engine::Find("PlayerCamera");
  tunnle_ = engine::Find("Tunnle");
}

void Tunnle::Update() {
  engine::SceneObject* cam = PlayerCamera.Get();
  if (!cam) return;
  engine::SceneObject* self = Object();
  const float z = self->Position().z;
  const float camZ = cam->Position().z;
  const std::string& name = self->Name();
  // With the default distance of 100, a segment at z = 1180 lays its successor once the camera is
  // past 1080; the counter keeps it to one attempt per use.
  const bool near = static_cast<double>(z) - distance < camZ && count执行次数 == 0;
  if (name == "guan" && near) {
    count执行次数 = 1;
    if (engine::SceneObject* next = GamePool::Guan管道(this)) {
      // Update chooses its branch by this name, so a successor without it would lay nothing and
      // the tunnel would end there.
      next->SetName("guan");
      next->SetPosition(engine::Vec3{0, 0, z + kSegmentLength});
      next->SetParent(tunnle_.Get(), true);
      P = next;
    }
  } else if (name == "FD" && near) {
    count执行次数 = 1;
    if (engine::SceneObject* next = GamePool::FD风洞(this)) {
      next->SetName("FD");
      next->SetPosition(engine::Vec3{0, 0, z + kSegmentLength});
      next->SetRotation(engine::Quat::Euler(90, 0, 0));
      next->SetParent(tunnle_.Get(), true);
      P = next;
    }
  }
  // Comes after the laying, so even a camera that leaps past the whole segment in one frame gets a
  // successor before this one goes. The segment at 1180 goes once the camera is past 1480.
  if (z < camZ - kBehindCamera) {
    // A segment the pool handed out goes back to it (and lays again when reused); the first ones, built with
    // the scenery, are destroyed.
    KXSpawnPool* pool = KXPool::GetSpawnPool(self->GetScene());
    if (pool && pool->IsSpawned(self)) GamePool::Despawn(self);
    else engine::Destroy(self);
  }
}

void Tunnle::OnMessage(std::string_view message, const std::any&) {
  // A reused segment that kept its 1 would never lay a successor, and the tunnel would break off
  // behind it.
  if (message == "OnDespawned") count执行次数 = 0;
}

engine::MaterialRef TunnleCon::TubeMaterial() const {
  if (guan_ran < 0 || guan_ran >= static_cast<int>(guan_m.size())) return nullptr;
  // With three winds, tube 2 and wind 1 give 2 * 3 + 1 = 7.
  const size_t pick = static_cast<size_t>(guan_ran) * FD_m.size() + static_cast<size_t>(FD_ran);
  // The combined table counts only when it is complete, such as 12 entries for four tubes and
  // three winds; otherwise the plain tube material serves. A negative wind pick is ruled out
  // before `pick` is used.
  if (guanFD_m.size() == guan_m.size() * FD_m.size() && FD_ran >= 0 && pick < guanFD_m.size()) return guanFD_m[pick];
  return guan_m[static_cast<size_t>(guan_ran)];
}

void TunnleCon::Start() {
  // Both picks have to be made before `TubeMaterial` is called, since it reads them.
  guan_ran = engine::Random::Range(0, static_cast<int>(guan_m.size()));
  FD_ran = engine::Random::Range(0, static_cast<int>(FD_m.size()));
  if (engine::MaterialRef m = TubeMaterial()) {
    for (auto& g : guan)
      if (engine::SceneObject* o = g.Get())
        if (auto* r = o->GetBehaviour<engine::Renderer>()) r->SetSharedMaterial(m);
  }
  if (FD_ran < static_cast<int>(FD_m.size())) {
    const engine::MaterialRef& m = FD_m[static_cast<size_t>(FD_ran)];
    std::vector<engine::Renderer*> renderers;
    for (auto& f : FD) {
      engine::ParticleSystem* ps = f.Get();
      if (!ps) continue;
      renderers.clear();
      ps->Object()->GetBehavioursInChildren<engine::Renderer>(renderers, true);
      for (auto* r : renderers) r->SetSharedMaterial(m);
    }
  }
}
