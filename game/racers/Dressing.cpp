// The speed pickup, the decorative ball, the chase camera, the crash fade and the spinners.
#include "game/racers/Dressing.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/anim/Tween.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/random/Random.h"
#include "engine/render/ColorCorrection.h"
#include "game/progression/GamePool.h"
#include "game/race/GameKernel.h"
#include "game/racers/Player.h"
#include "game/racers/RaceLink.h"

// ---- speed pickup ----

// The pickup is the course builder's copy as a whole; this behaviour may sit on a part of it (the part that
// faces the racers), and taking the pickup leaves nothing of it behind.
void Jiasu_Daoju::Awake() { rest_ = Object()->LocalPosition(); }

void Jiasu_Daoju::Update() {
  if (engine::Time::FrameCount() == spawnFrame_) return;
  Object()->Translate(engine::Vec3{0, 2.5f, 0}, engine::Space::Self);
  GameKernel* gk = FindKernel(kernel_);
  if (gk && (gk->Gc == GameCondition::GameWin || gk->Gc == GameCondition::GameOver)) Go();
}

void Jiasu_Daoju::OnTriggerEnter(engine::Collider* other) {
  if (other && (other->CompareTag("GameP") || other->CompareTag("GameA"))) Go();
}

void Jiasu_Daoju::OnMessage(std::string_view message, const std::any&) {
  if (message != "OnSpawned") return;
  pooled_ = true;
  going_ = false;
  spawnFrame_ = engine::Time::FrameCount();
  Object()->SetLocalPosition(rest_);
}

// A pooled pickup goes back at the end of the frame, where a destroyed one would go: until then a second
// racer touching it in the same physics step takes it too, and the physics world frees its place in the same
// turn.
void Jiasu_Daoju::Go() {
  // The whole pickup: the copy this part sits on (a pooled copy lives under its pool, so not the root).
  engine::SceneObject* pickup = Object()->Parent() ? Object()->Parent() : Object();
  if (!pooled_) {
    engine::Destroy(pickup);
    return;
  }
  if (going_) return;
  going_ = true;
  engine::Engine::Get().QueueAtEndOfFrame(pickup, [](engine::SceneObject* o) { GamePool::Despawn(o); });
}

// ---- decorative ball ----

void Item_Qiu::Awake() {
  std::string path = "Player " + std::to_string(engine::Random::Range(0, 24));
  if (engine::SceneObject* m = Object()->FindChild(path)) m->SetActive(true);
}

void Item_Qiu::Update() { Object()->Rotate(engine::Vec3::Up(), 3, engine::Space::Self); }

// ---- chase camera ----

void CameraFollow::Update() {
  engine::SceneObject* p = Player.Get();
  if (!p) return;
  engine::SceneObject* self = Object();
  engine::SceneObject* parent = self->Parent();
  // Where the camera would point had its parent not carried it: the parent's last rotation with the local
  // rotation as it now stands (which keeps what others, such as a shake, did to it since).
  engine::Quat current = self->Rotation();
  if (parent && parent_.Get() == parent) current = (parentRotation_ * self->LocalRotation()).Normalized();
  parent_ = parent;
  if (parent) parentRotation_ = parent->Rotation();
  self->SetPosition(engine::Vec3{0, 0, p->Position().z - 80});
  self->SetRotation(engine::Quat::Slerp(current, p->Rotation(), 0.01f));
}

// ---- crash fade ----

void CameraColor::Start() {
  ccc = Object()->GetBehaviour<engine::ColorCorrection>();
  if (engine::SceneObject* parent = Object()->Parent()) p = parent->GetBehaviour<::Player>();
}

void CameraColor::Update() {
  engine::ColorCorrection* cc = ccc.Get();
  ::Player* pl = p.Get();
  if (!cc || !pl) return;
  // 0.02 per frame; the ends are snapped so that 50 frames cover the whole way despite float steps.
  float s = cc->Saturation();
  if (pl->Hp != 0) {
    s = s < 1.f ? s + 0.02f : 1.f;
    if (s > 1.f - 1e-4f) s = 1.f;
  } else {
    s = s > 0.f ? s - 0.02f : 0.f;
    if (s < 1e-4f) s = 0.f;
  }
  cc->SetSaturation(s);
}

// ---- spinners ----

void Rotate::Start() { angle = Object()->LocalEulerAngles(); }

void Rotate::Update() {
  angle.y += 100.f * engine::Time::DeltaTime();
  Object()->SetLocalEulerAngles(angle);
}

void crownRota::Update() { Object()->Rotate(engine::Vec3::Up(), 1, engine::Space::Self); }

void goods::Awake() { rest_ = Object()->LocalRotation(); }

void goods::Update() {
  if (engine::Time::FrameCount() == spawnFrame_) return;
  Object()->Rotate(engine::Vec3::Left(), 1, engine::Space::Self);
}

void goods::OnMessage(std::string_view message, const std::any&) {
  if (message != "OnSpawned") return;
  spawnFrame_ = engine::Time::FrameCount();
  Object()->SetLocalRotation(rest_);
}

void shanchu::Start() {
  engine::Tweens::MoveX(Object(), 2, 1)->SetLoops(-1, engine::LoopType::Yoyo)->SetEase(engine::Ease::InOutQuad);
}

// ---- editor rotation reader ----

GetInspectorRotationValue* GetInspectorRotationValue::Instance = nullptr;

void GetInspectorRotationValue::Awake() { Instance = this; }

void GetInspectorRotationValue::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

engine::Vec3 GetInspectorRotationValue::GetInspectorRotationValueMethod(engine::SceneObject* transform) {
  // The engine keeps the Euler angles last set on a transform, which is what an editor shows.
  return transform ? transform->LocalEulerAngles() : engine::Vec3{};
}
