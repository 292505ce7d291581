// How the course objects reach the race controller: found by the object name "GameKernel" and kept, so the
// per-frame reads of its state cost no search; and the racers' shared helpers.
#pragma once
#include "engine/core/Handle.h"

namespace engine {
class SceneObject;
}
class GameKernel;

// The controller, from the cache or (when the cache is empty or dead) by name; null when there is none.
GameKernel* FindKernel(engine::Handle<GameKernel>& cache);

// A bump push fading toward 0 by 0.8 per call, stopping at 0.
float BumpDecay(float v);

// Takes the particle storage of every effect under the object, shown or not (a racer's surge), so that the
// first surge of the race plays without allocating.
void ReserveEffects(engine::SceneObject* root);
