// AMoney: coin sprites arriving at the coin counter's icon.
#include "game/progression/AMoney.h"

#include "engine/anim/Tween.h"
#include "engine/physics/Collider.h"
#include "game/progression/GamePool.h"
#include "game/progression/GamePref.h"

void AMoney::Awake() { mBaseScale = Object()->LocalScale(); }

void AMoney::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || !other->CompareTag("JinBi")) return;
  if (GamePref::sInstance().IsMusic()) GamePool::JinBi金币音效(this);
  // The pulse: up to 2.5 times and back within 0.3 s; a new coin restarts it from the normal size.
  engine::SceneObject* icon = Object();
  engine::Tweens::Kill(icon);
  icon->SetLocalScale(mBaseScale);
  engine::Tweens::Scale(icon, mBaseScale * kPulseScale, kPulseSeconds * 0.5f)->SetLoops(2, engine::LoopType::Yoyo);
  engine::Destroy(other->Object());
}
