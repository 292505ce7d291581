// GameResources: the coin-flight template and the one way the payouts make a copy of it.
#include "game/progression/GameResources.h"

#include "engine/core/SceneObject.h"
#include "game/progression/AddMoneyAnimatoion.h"

AddMoneyAnimatoion* GameResources::ThrowCoins(int aCount区域, engine::SceneObject* parent) const {
  if (!AddMoneyAnimation) return nullptr;
  engine::SceneObject* o = engine::Instantiate(*AddMoneyAnimation, parent);
  auto* fx = o->GetBehaviour<AddMoneyAnimatoion>();
  if (fx) fx->Count区域 = aCount区域;
  return fx;
}
