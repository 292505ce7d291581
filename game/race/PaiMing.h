// PaiMing: one entry of the race ranking, the racer's root object and its course position (world z) at the
// last refresh. Entries are shared: the ranking list reorders them, the controller keeps the last one made.
#pragma once
#include "engine/Handle.h"
#include "engine/SceneObject.h"

class PaiMing {
 public:
  PaiMing(engine::SceneObject* con, double dis) : Contestant(con), Dis(dis) {}

  // An AI racer's root (its moving part is the child "AI") or the player's racer (it has a child "Player").
  engine::Handle<engine::SceneObject> Contestant;
  double Dis = 0;
  // The racer's parts the ranking refreshes every frame, remembered while they stay where their paths say.
  engine::Handle<engine::SceneObject> RankLabel, NameLabel, Crown;
};
