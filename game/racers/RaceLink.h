// How the course objects reach the race controller: found by the object name "GameKernel" and kept, so the
// per-frame reads of its state cost no search.
#pragma once
#include "engine/Handle.h"

class GameKernel;

// The controller, from the cache or (when the cache is empty or dead) by name; null when there is none.
GameKernel* FindKernel(engine::Handle<GameKernel>& cache);

// A bump push fading toward 0 by 0.8 per call, stopping at 0.
float BumpDecay(float v);
