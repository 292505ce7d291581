// Breathing glows, upright labels and flickering speed lines.
#include "scenes/Art/Motion.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/race/GameKernel.h"
#include "game/racers/RaceLink.h"

namespace scenes {

void Pulse::Start() {
  // The scale found here becomes the rest size that Update multiplies, so it must be set before
  // Start runs.
  rest_ = Object()->LocalScale();
  started_ = true;
}

void Pulse::Update() {
  if (engine::Time::FrameCount() == spawnFrame_) return;
  phase_ = std::fmod(phase_ + speed * engine::Time::DeltaTime(), 6.2831853f);
  // The sine is shifted to run from 0 to 1, so with amount 0.18 k stays between 1 and 1.18.
  float k = 1.f + amount * 0.5f * (1.f + std::sin(phase_));
  Object()->SetLocalScale(rest_ * k);
}

void Pulse::OnMessage(std::string_view message, const std::any&) {
  // Before Start, rest_ still holds its default of 1, and restoring it would overwrite the scale
  // the object was built with.
  if (message != "OnSpawned" || !started_) return;
  spawnFrame_ = engine::Time::FrameCount();
  phase_ = 0;
  Object()->SetLocalScale(rest_);
}

void ShowWith::OnEnable() {
  if (engine::SceneObject* o = other.Get()) o->SetActive(true);
}

void ShowWith::OnDisable() {
  if (engine::SceneObject* o = other.Get()) o->SetActive(false);
}

void Flicker::Update() {
  // A xorshift step: from a non-zero seed the state never reaches zero, where it would stick.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  engine::Vec3 e = Object()->LocalEulerAngles();
  e.z = static_cast<float>(state_ % 360u);
  Object()->SetLocalEulerAngles(e);
}

void FaceCamera::LateUpdate() {
  // Which way a label faces only a picture shows: a run that nothing will show leaves it as built.
  if (engine::Engine* e = engine::Engine::Current(); e && e->Config().unseen) return;
  engine::SceneObject* cam = camera_.Get();
  if (!cam) {
    cam = engine::Find("PlayerCamera");
    if (!cam) return;
    camera_ = cam;
  }
  Object()->SetRotation(cam->Rotation());
  if (keepSizeFrom > 0) {
    const float d = (Object()->Position() - cam->Position()).Length();
    // From 20 to 60, a distance of 40 gives 2, 10 gives 1 and 100 gives 3. The max keeps the
    // bounds in order, which std::clamp requires.
    const float k = std::clamp(d, keepSizeFrom, std::max(keepSizeFrom, keepSizeTo)) / keepSizeFrom;
    Object()->SetLocalScale({scale * k, scale * k, scale * k});
  }
}

void MenuTurn::Update() {
  GameKernel* k = FindKernel(kernel_);
  if (k && k->Gc == GameCondition::main) {
    Object()->Rotate(engine::Vec3{0.8f, 0.6f, 0}, degreesPerSecond * engine::Time::DeltaTime(), engine::Space::Self);
    turned_ = true;
  } else if (turned_) {
    // Done once on leaving the menu; repeating it each frame would wipe out the race's own roll.
    Object()->SetLocalRotation(engine::Quat::Identity());
    turned_ = false;
  }
}

}  // namespace scenes
