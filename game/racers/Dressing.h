// The small behaviours that dress the race: the speed pickup, the decorative ball, the chase camera and its
// crash fade, and the spinners.
#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

namespace engine {
class Collider;
class ColorCorrection;
}  // namespace engine
class GameKernel;
class Player;

// The speed pickup: drifts along its own y axis and goes when a racer takes it or the race ends. One spawned
// from a pool goes back to it at the end of that frame, where a built one is destroyed; its drift starts again
// from its template's place when it is spawned anew.
class Jiasu_Daoju : public engine::Behaviour {
 public:
  void Awake() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnMessage(std::string_view message, const std::any& arg) override;

 private:
  void Go();

  engine::Handle<GameKernel> kernel_;
  engine::Vec3 rest_{};
  std::int64_t spawnFrame_ = -1;  // a built pickup first moves in the frame after it; so does a reused one
  bool pooled_ = false;
  bool going_ = false;
};

// A decorative ball showing one random skin.
class Item_Qiu : public engine::Behaviour {
 public:
  void Awake() override;
  void Update() override;
};

// The chase camera: 80 behind the racer on the course axis, turning after it slowly. The camera rides on the
// racer in the scene (the crash fade reads the racer as its parent), yet turns as a free camera would: the
// turn its parent gave it since the last frame is taken back out before it eases toward the racer.
class CameraFollow : public engine::Behaviour {
 public:
  engine::Handle<engine::SceneObject> Player;
  void Update() override;

 private:
  engine::Handle<engine::SceneObject> parent_;  // the parent as of the last frame
  engine::Quat parentRotation_{};               // and its rotation then
};

// Fades the picture to grey while the player's racer has no hit points, and back.
class CameraColor : public engine::Behaviour {
 public:
  engine::Handle<engine::ColorCorrection> ccc;
  engine::Handle<::Player> p;

  void Start() override;
  void Update() override;
};

class CameraBloom : public engine::Behaviour {
 public:
  GameKernel* gk = nullptr;
};

class Rotate : public engine::Behaviour {
 public:
  engine::Vec3 angle{};
  void Start() override;
  void Update() override;
};

// The leader's crown.
class crownRota : public engine::Behaviour {
 public:
  void Update() override;
};

class goods : public engine::Behaviour {
 public:
  void Awake() override;
  void Update() override;
  // A pooled pickup spawned anew turns from its template's rotation again.
  void OnMessage(std::string_view message, const std::any& arg) override;

 private:
  engine::Quat rest_{};
  std::int64_t spawnFrame_ = -1;
};

class shanchu : public engine::Behaviour {
 public:
  void Start() override;
};

// Reads the local Euler angles of a transform as an editor shows them; nothing in the game uses it.
class GetInspectorRotationValue : public engine::Behaviour {
 public:
  static GetInspectorRotationValue* Instance;
  void Awake() override;
  void OnDestroy() override;
  engine::Vec3 GetInspectorRotationValueMethod(engine::SceneObject* transform);
};
