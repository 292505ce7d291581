// Obstacles: the piece behaviour `ZA` (hit points and bursts on contact), the obstacle root `ZACollision`
// (its own colour), the pop-ups `ZAAnimator` and `ZAAnimator1`, the spinner `ZARotation` and the marker
// `GTZA` of solid obstacles.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/fx/Gradient.h"
#include "engine/math/Math.h"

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

class ZAPopUp;

// The root also runs the per-frame checks of its pieces: hundreds of pieces wait on a course at a time, and one
// call per obstacle costs far less than one per piece. A piece hands its checks over when it starts (pieces
// and their root go live together, so the order within the frame is the one the pieces had themselves).
class ZACollision : public engine::Behaviour {
 public:
  AQZA* az = nullptr;
  int Count可碰撞次数 = 0;
  int Count颜色 = 0;

  void Start() override;
  void Update() override;

  void Drive(ZA* piece);
  void Drive(ZAPopUp* popUp);
  void Release(ZAPopUp* popUp);

 private:
  // A pop-up waiting for the player, with what its check needs kept at hand (the player and the reach as the
  // piece found them when it started): the piece's z is read again only when a piece or the obstacle moved,
  // and the piece itself only once the player is near.
  struct Waiting {
    ZAPopUp* popUp;  // takes itself out when destroyed
    engine::Handle<engine::SceneObject> player;
    double reach;
    float z;
  };
  std::vector<engine::Handle<ZA>> pieces_;
  std::vector<Waiting> popUps_;
  std::uint64_t placedVersion_ = 0;
  double nearest_ = 0;        // the lowest z at which the player comes within a waiting pop-up's window
  bool nearestStale_ = true;
  bool onePlayer_ = true;     // every waiting pop-up looks at the same player
  engine::Handle<GameKernel> kernel_;
};

// What both pop-ups share: the piece stays hidden until the player comes near enough, then grows to its scene
// scale in the race colour, once.
class ZAPopUp : public engine::Behaviour {
 public:
  int Count动画一次 = 0;
  AQZA* ZAColor = nullptr;
  engine::Vec3 MyScale{1, 1, 1};
  engine::Handle<engine::SceneObject> Player;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Whether a piece at `pieceZ` pops with the player at `playerZ`; never beyond `Reach()` ahead of the player.
  virtual bool Due(float pieceZ, float playerZ) const = 0;
  virtual double Reach() const = 0;
  void Pop();

 private:
  engine::Handle<ZACollision> root_;
};

// Pops up `dis` ahead of the player, a distance set by the length (z scale) of the piece's parent.
class ZAAnimator : public ZAPopUp {
 public:
  double dis = 880;

  void Start() override;
  bool Due(float pieceZ, float playerZ) const override {
    return static_cast<double>(pieceZ) - playerZ < dis;
  }
  double Reach() const override { return dis; }
};

// The same pop-up at a fixed 780 ahead of the player.
class ZAAnimator1 : public ZAPopUp {
 public:
  bool Due(float pieceZ, float playerZ) const override { return pieceZ - playerZ < 780.f; }
  double Reach() const override { return 780; }
};

class ZARotation : public engine::Behaviour {
 public:
  int Count随机方向 = 1;

  void Start() override;
  void Update() override;
};

// Marks a solid obstacle; no effect.
class GTZA : public engine::Behaviour {};
