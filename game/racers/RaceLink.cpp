// Looks the race controller up by its object name and keeps a liveness handle to it; the racers' helpers.
#include "game/racers/RaceLink.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleSystem.h"
#include "game/race/GameKernel.h"

GameKernel* FindKernel(engine::Handle<GameKernel>& cache) {
  if (GameKernel* k = cache.Get()) return k;
  engine::SceneObject* o = engine::Find("GameKernel");
  GameKernel* k = o ? o->GetBehaviour<GameKernel>() : nullptr;
  cache = engine::Handle<GameKernel>(k);
  return k;
}

float BumpDecay(float v) {
  if (v > 0) {
    v -= 0.8f;
    if (v <= 0) v = 0;
  } else if (v < 0) {
    v += 0.8f;
    if (v >= 0) v = 0;
  }
  return v;
}

void ReserveEffects(engine::SceneObject* root) {
  if (!root) return;
  std::vector<engine::ParticleSystem*> systems;
  root->GetBehavioursInChildren<engine::ParticleSystem>(systems, true);
  for (engine::ParticleSystem* ps : systems) ps->ReserveStorage(false);
}
