// LevelUp: the level-up panel's two rewards.
#include "game/progression/LevelUp.h"

#include "engine/core/SceneObject.h"
#include "game/progression/GamePref.h"
#include "game/progression/GameResources.h"
#include "game/race/GameKernel.h"
#include "game/race/Settle.h"

void LevelUp::Start() {
  engine::SceneObject* k = engine::Find(GameKernel::kObjectName);
  GR = k ? k->GetBehaviour<GameResources>() : nullptr;
}

void LevelUp::OneMoney一倍金币() { Reward(kOneMoney, 2); }

void LevelUp::ThreeMoney三倍金币() { Reward(kThreeMoney, 3); }

void LevelUp::Reward(std::int64_t coins, int countArea) {
  // The coins fly inside the panel's canvas, which stays up while the panel closes.
  if (GR) GR->ThrowCoins(countArea, Object()->Parent());
  GamePref& pref = GamePref::sInstance();
  if (pref.ZAdis() > 300.0f) pref.ZAdis(pref.ZAdis() - 20.0f);
  pref.MoneyNum(settle::AddCoins(pref.MoneyNum().value_or("0"), coins));
  if (pref.Level() <= 24) pref.Level(pref.Level() + 1);
  if (GK) GK->SlipeLevel等级徽章显示();
  Object()->SetActive(false);
}
