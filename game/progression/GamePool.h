// GamePool: the game's names for everything it spawns through the object pool: the tunnel's pipes and wind
// tunnels, the button, coin, collision, upgrade, victory and defeat sounds, and the obstacle and coin effects.
// Scene-scoped operations use the pool of the calling component's scene; sounds play on the global pool and
// never loop. Callers test GamePref.IsMusic before asking for a sound.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine

class GamePool {
 public:
  GamePool() = delete;

  static constexpr const char* kGuan = "Guan";
  static constexpr const char* kFD = "FD";
  static constexpr const char* kBtnDown = "Music/BtnDown";
  static constexpr const char* kJinBi = "Music/JinBi";
  static constexpr const char* kCollisionMusic = "Music/CollisionMusic";
  static constexpr const char* kDayMoneyLevelUp = "Music/DayMoneyLevelUp";
  static constexpr const char* kWin = "Music/win";
  static constexpr const char* kLose = "Music/lose";
  static constexpr const char* kZADead = "ZADead";
  static constexpr const char* kJinBiLizi = "JinBiLizi";

  // Course objects in the caller's scene.
  static engine::SceneObject* Guan管道(const engine::Behaviour* aCaller);
  static engine::SceneObject* FD风洞(const engine::Behaviour* aCaller);
  // Sounds (global pool, no loop); null while sounds are disabled in the pool.
  static engine::AudioSource* BtnDown点击按钮(const engine::Behaviour* aCaller);
  static engine::AudioSource* JinBi金币音效(const engine::Behaviour* aCaller);
  static engine::AudioSource* CollisionMusic碰撞音效(const engine::Behaviour* aCaller);
  static engine::AudioSource* DayMoneyLevelUp日常收益升级(const engine::Behaviour* aCaller);
  static engine::AudioSource* win胜利音乐(const engine::Behaviour* aCaller);
  static engine::AudioSource* lose失败音乐(const engine::Behaviour* aCaller);
  // Effects in the caller's scene.
  static engine::ParticleSystem* ZADead障碍销毁(const engine::Behaviour* aCaller);
  static engine::ParticleSystem* JinBi金币粒子(const engine::Behaviour* aCaller);

  static void Despawn(const engine::Behaviour* aComponent);
  static void Despawn(engine::SceneObject* aObj);
};
