// GamePool: the game's pooled objects, sounds and effects by their resource names.
#include "game/progression/GamePool.h"

#include "engine/audio/AudioSource.h"
#include "engine/fx/ParticleSystem.h"
#include "framework/core/KXPool.h"

namespace {
// Gives null when there is no caller or the caller sits on no object, so the spawns below hand the
// pool a null scene and read nothing through a missing pointer.
engine::Scene* SceneOf(const engine::Behaviour* aCaller) {
  return aCaller && aCaller->Object() ? aCaller->Object()->GetScene() : nullptr;
}
}  // namespace

// Pipes, wind tunnels and particles are scene-scoped: the caller serves only to name the scene,
// and the pool finds the template by its resource name.
engine::SceneObject* GamePool::Guan管道(const engine::Behaviour* aCaller) {
  return KXPool::SpawnGO(SceneOf(aCaller), kGuan);
}
engine::SceneObject* GamePool::FD风洞(const engine::Behaviour* aCaller) {
  return KXPool::SpawnGO(SceneOf(aCaller), kFD);
}

// Sounds leave the caller unnamed because no scene is involved; the parameter keeps the same call
// shape as the scene-scoped spawns.
engine::AudioSource* GamePool::BtnDown点击按钮(const engine::Behaviour*) { return KXPool::SpawnAS(kBtnDown); }
engine::AudioSource* GamePool::JinBi金币音效(const engine::Behaviour*) { return KXPool::SpawnAS(kJinBi); }
engine::AudioSource* GamePool::CollisionMusic碰撞音效(const engine::Behaviour*) {
  return KXPool::SpawnAS(kCollisionMusic);
}
engine::AudioSource* GamePool::DayMoneyLevelUp日常收益升级(const engine::Behaviour*) {
  return KXPool::SpawnAS(kDayMoneyLevelUp);
}
engine::AudioSource* GamePool::win胜利音乐(const engine::Behaviour*) { return KXPool::SpawnAS(kWin); }
engine::AudioSource* GamePool::lose失败音乐(const engine::Behaviour*) { return KXPool::SpawnAS(kLose); }

engine::ParticleSystem* GamePool::ZADead障碍销毁(const engine::Behaviour* aCaller) {
  return KXPool::SpawnPS(SceneOf(aCaller), kZADead);
}
engine::ParticleSystem* GamePool::JinBi金币粒子(const engine::Behaviour* aCaller) {
  return KXPool::SpawnPS(SceneOf(aCaller), kJinBiLizi);
}

// Takes any component of a spawned object, for callers that hold an effect or a sound and not its
// object.
void GamePool::Despawn(const engine::Behaviour* aComponent) { KXPool::Despawn(aComponent); }
void GamePool::Despawn(engine::SceneObject* aObj) { KXPool::Despawn(aObj); }
