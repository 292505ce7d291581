// GameResources: the game's resource holder on the "GameKernel" object. It carries the template of the
// coin-flight effect that every payout throws (the race results, the level-up reward).
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/resources/Resources.h"

class AddMoneyAnimatoion;

class GameResources : public engine::Behaviour {
 public:
  engine::TemplateRef AddMoneyAnimation;  // the coin-flight effect, set by the scene

  // A copy of the coin-flight effect under `parent` (a canvas draws its sprites) with its reward kind set;
  // null when the scene set no template.
  AddMoneyAnimatoion* ThrowCoins(int aCount区域, engine::SceneObject* parent) const;
};
