// An AI racer: advances on its own, looks ahead with a ray and swerves around obstacles, brakes on hits
// while ahead of the player, surges on pickups and bumps other racers. `AIRotation` rolls its ball.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Assets.h"

namespace engine {
class Collider;
}
class GameKernel;

enum class AICondition : std::int32_t {
  moderate = 0,
  regular = 1,
  impact = 2,
  recover = 3,
  quicken = 4,
  quickenOver = 5,
  revise = 6,
};

enum class AIJudgement : std::int32_t {
  Attack = 0,
  Mediocrity = 1,
};

class GameAI : public engine::Behaviour {
 public:
  AICondition Ac = AICondition::regular;
  AIJudgement Aj = AIJudgement::Mediocrity;
  GameKernel* GK = nullptr;
  int Level = 1;
  std::uint32_t LayerMask = engine::Layers::kEverything;
  float MoveSpeed = 5;
  float MaxMoveSpeed = 5;
  float MoveBuff = 0;
  float HarmMove = 0;
  float HarmRota = 0;
  int Hp = 6;
  std::vector<engine::SpriteRef> Level_sp;
  engine::Handle<engine::SceneObject> Player;
  bool iswudi = true;
  bool isStop = false;
  engine::Handle<engine::SceneObject> Quicken;
  engine::RaycastHit hit;
  int Count模型 = 0;
  float Stime自然动作 = 0;
  float Stime反应时间 = 0;
  int Count闪避中 = 0;
  int Count方向 = 99;
  float RotaSpeed = 0;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  // Only the racer's own collider (on this object) reacts, not its bump boxes on the children.
  void OnTriggerContact(engine::Collider* own, engine::Collider* other) override;
  // The reactions to what met that collider.
  void OnTriggerEnter(engine::Collider* other) override;

  void Ray射线检测障碍();
  void OnFront躲避角度();
  void AIMove();
  void HarmRotaion强制旋转();

 private:
  GameKernel* Kernel();
  engine::Handle<GameKernel> kernel_;
};

// Rolls an AI racer's ball model while the race runs or has ended.
class AIRotation : public engine::Behaviour {
 public:
  void Start() override;
  void Update() override;

 private:
  engine::Handle<GameKernel> kernel_;
  engine::Handle<GameAI> ai_;
};
