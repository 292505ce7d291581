// LevelUp: the behaviour of the level-up panel that the menu's level-up control opens once the progress
// reached 5.0. Its two buttons pay 200 or 600 coins, raise the racer level (up to 25), make later courses
// denser (ZAdis down to 300 in steps of 20), refresh the menu's badges and close the panel.
#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"

class GameKernel;
class GameResources;

class LevelUp : public engine::Behaviour {
 public:
  static constexpr std::int64_t kOneMoney = 200;
  static constexpr std::int64_t kThreeMoney = 600;

  GameKernel* GK = nullptr;      // set by the scene
  GameResources* GR = nullptr;   // found before the first frame on the object "GameKernel"

  void Start() override;
  void OneMoney一倍金币();
  void ThreeMoney三倍金币();

 private:
  void Reward(std::int64_t coins, int countArea);
};
