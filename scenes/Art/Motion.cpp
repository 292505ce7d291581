// Breathing glows and upright labels.
#include "scenes/Art/Motion.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace scenes {

void Pulse::Start() {
  rest_ = Object()->LocalScale();
  started_ = true;
}

void Pulse::Update() {
  if (engine::Time::FrameCount() == spawnFrame_) return;
  phase_ = std::fmod(phase_ + speed * engine::Time::DeltaTime(), 6.2831853f);
  float k = 1.f + amount * 0.5f * (1.f + std::sin(phase_));
  Object()->SetLocalScale(rest_ * k);
}

void Pulse::OnMessage(std::string_view message, const std::any&) {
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

void FaceCamera::LateUpdate() {
  engine::SceneObject* cam = camera_.Get();
  if (!cam) {
    cam = engine::Find("PlayerCamera");
    if (!cam) return;
    camera_ = cam;
  }
  Object()->SetRotation(cam->Rotation());
}

}  // namespace scenes
