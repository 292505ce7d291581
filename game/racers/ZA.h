// Obstacles: the piece behaviour `ZA` (hit points and bursts on contact), the obstacle root `ZACollision`
// (its own colour), the pop-ups `ZAAnimator` and `ZAAnimator1`, the spinner `ZARotation` and the marker
// `GTZA` of solid obstacles.
#pragma once
#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/fx/Gradient.h"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine
class AQZA;
class GameKernel;

// The burst colours of skin `s` (0 to 23): two colour keys at 0 and 1, alpha 1 at 0 and 0.5 at 1.
// False for an index outside the table, leaving `out` untouched.
bool BurstGradient(int s, engine::Gradient& out);

class ZA : public engine::Behaviour {
 public:
  AQZA* ZAPrefab = nullptr;
  engine::Handle<engine::ParticleSystem> zadead;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;

  void Player玩家碎块颜色(engine::Collider* other);
  void AI电脑碎块颜色(engine::Collider* other);

 private:
  void Burst(engine::Collider* other, int skin);
  engine::Handle<GameKernel> kernel_;
};

class ZACollision : public engine::Behaviour {
 public:
  AQZA* az = nullptr;
  int Count可碰撞次数 = 0;
  int Count颜色 = 0;

  void Start() override;
};

// Hidden until the player comes within `dis` of the piece, then grows to its scene scale in the race colour.
class ZAAnimator : public engine::Behaviour {
 public:
  int Count动画一次 = 0;
  AQZA* ZAColor = nullptr;
  engine::Vec3 MyScale{1, 1, 1};
  engine::Handle<engine::SceneObject> Player;
  double dis = 880;

  void Start() override;
  void Update() override;
};

// The same pop-up at a fixed 780 ahead of the player.
class ZAAnimator1 : public engine::Behaviour {
 public:
  int Count动画一次 = 0;
  AQZA* ZAColor = nullptr;
  engine::Vec3 MyScale{1, 1, 1};
  engine::Handle<engine::SceneObject> Player;

  void Start() override;
  void Update() override;
};

class ZARotation : public engine::Behaviour {
 public:
  int Count随机方向 = 1;

  void Start() override;
  void Update() override;
};

// Marks a solid obstacle; no effect.
class GTZA : public engine::Behaviour {};
