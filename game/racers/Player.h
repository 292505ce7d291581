// The player's racer: forward motion by level, steering by horizontal drags, the brake and surge states,
// bumps with AI racers and the finish. Also the ball-model switch `Sphere` and the empty `PlayerGame`.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
class TrailRenderer;
class Collider;
}  // namespace engine
class GameKernel;

enum class PlayerCondition : std::int32_t {
  moderate = 0,
  regular = 1,
  impact = 2,
  recover = 3,
  quicken = 4,
  quickenOver = 5,
  revise = 6,
};

class Player : public engine::Behaviour {
 public:
  PlayerCondition Pc = PlayerCondition::regular;
  int Level = 1;
  float MoveSpeed = 0;
  float MaxMoveSpeed = 32;
  float HarmMove = 0;
  float RotaSpeed = 0.5f;
  float HarmRota = 0;
  bool isAttack = false;
  float oldpos = 0, newpos = 0;
  float dispos = 0;
  int Hp = 3;
  bool iswudi = false;
  float Stime无敌 = 3;
  bool isStop = false;
  std::vector<engine::Handle<engine::SceneObject>> Quicken;
  engine::Handle<engine::SceneObject> CameraP;
  double ceshi = 0;
  engine::Handle<engine::TrailRenderer> TR;

  void Start() override;
  void Update() override;
  // Only the racer's own collider (the capsule on this object) reacts: the bump boxes on the children are
  // there for the AI racers to feel, and the body hears their contacts too.
  void OnTriggerContact(engine::Collider* own, engine::Collider* other) override;
  // The reactions to what met the capsule.
  void OnTriggerEnter(engine::Collider* other) override;

  void PlayerRotation旋转();
  void PlayerMove玩家移动状态();
  void InvincibleTime();

 private:
  GameKernel* Kernel();
  void SetQuickenActive(bool on);
  engine::Handle<GameKernel> kernel_;
};

// Cruising advance per frame for a racer of `level`: (level - 1) * 0.2 + 7.7, or in test mode the number
// typed into the test panel instead of 7.7.
float RacerCruiseSpeed(int level);

// Shows the ball model and trail of the skin in use and rolls the ball.
class Sphere : public engine::Behaviour {
 public:
  engine::Handle<Player> P;
  std::vector<engine::Handle<engine::SceneObject>> Players;  // one ball model per skin

  void Start() override;
  void Update() override;

 private:
  engine::Handle<GameKernel> kernel_;
  engine::Handle<engine::SceneObject> active_;
};

// Kept for the scene data; it does nothing.
class PlayerGame : public engine::Behaviour {
 public:
  double PosZ = 100;
  double interval = 100;
  engine::Handle<engine::SceneObject> P;

  void OnInitialization初始化障碍() {}
};
