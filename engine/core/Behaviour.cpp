// Behaviour base: enabling, routines and the life token.
#include "engine/core/Behaviour.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/Engine.h"

namespace engine {

Behaviour::Behaviour() : life_(detail::NewLife()) {}

Behaviour::~Behaviour() {
  life_->alive = false;
  // Freed while still listed (its object went without an engine to destroy it): the list forgets the place.
  if (registry_) registry_->ForgetPlace(registrySlot_);
}

bool Behaviour::IsActiveAndEnabled() const {
  return enabled_ && !IsDestroyed() && object_ && object_->ActiveInHierarchy() && object_->IsLive();
}

void Behaviour::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  if (!object_ || !awake_ || IsDestroyed() || !object_->IsLive() || !object_->ActiveInHierarchy()) return;
  Engine& eng = Engine::Get();
  if (e && !enabledNotified_) {
    enabledNotified_ = true;
    eng.Guard(this, "OnEnable", [&] { OnEnable(); });
  } else if (!e && enabledNotified_) {
    enabledNotified_ = false;
    eng.Guard(this, "OnDisable", [&] { OnDisable(); });
  }
}

void Behaviour::LeaveUpdateLoop() {
  if (Engine* e = Engine::Current()) e->LeaveUpdateLoop(this);
}

RoutineId Behaviour::StartRoutine(Routine r) { return Engine::Get().StartRoutine(this, std::move(r)); }
void Behaviour::StopRoutine(RoutineId id) { Engine::Get().StopRoutine(id); }
void Behaviour::StopAllRoutines() { Engine::Get().StopRoutinesOf(this); }

}  // namespace engine
