// Small movers for the dressing, no game logic: a breathing scale for glows and halos, labels that keep
// upright towards the chase camera whichever part of the wall their racer rolls on, backings that show
// and hide with what they back, speed lines that jump to a new angle every frame, and the menu's turning ball.
#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

class GameKernel;

namespace scenes {

class Pulse : public engine::Behaviour {
 public:
  float amount = 0.18f;   // fraction of the rest scale added at the peak
  float speed = 6.f;      // radians per second
  void Start() override;
  void Update() override;
  // Spawned anew from a pool (a pickup): the breath starts again from rest.
  void OnMessage(std::string_view message, const std::any& arg) override;

 private:
  engine::Vec3 rest_{1, 1, 1};
  float phase_ = 0;
  std::int64_t spawnFrame_ = -1;  // as a newly built one, it first breathes in the frame after
  bool started_ = false;
};

// Keeps another object (a button's lip, a backing disc) shown exactly while this one is.
class ShowWith : public engine::Behaviour {
 public:
  engine::Handle<engine::SceneObject> other;
  void OnEnable() override;
  void OnDisable() override;
};

// Turns its object about its own z axis to a fresh angle each frame, so a sleeve of streaks flickers like
// speed lines instead of hanging still in front of the camera. Its own sequence: the race's random draws
// stay the same with or without it.
class Flicker : public engine::Behaviour {
 public:
  void Update() override;

 private:
  std::uint32_t state_ = 0x9e3779b9u;
};

class FaceCamera : public engine::Behaviour {
 public:
  // With keepSizeFrom > 0 the object also keeps the size on screen it has at that distance from the camera out
  // to keepSizeTo (its scale grows with the distance from `scale`), so a head label stays legible far ahead.
  float scale = 1, keepSizeFrom = 0, keepSizeTo = 0;
  void LateUpdate() override;

 private:
  engine::Handle<engine::SceneObject> camera_;
};

// The player's ball on the menu turns slowly on a slant, so its pattern runs round it and it reads as a ball,
// not a disc; once the race starts it stands square again for the race's own roll.
class MenuTurn : public engine::Behaviour {
 public:
  float degreesPerSecond = 48;
  void Update() override;

 private:
  engine::Handle<GameKernel> kernel_;
  bool turned_ = false;
};

}  // namespace scenes
