// PaiMing: one entry of the race ranking, the racer's root object and its course position (world z) at the
// last refresh. Entries are shared: the ranking list reorders them, the controller keeps the last one made.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

class PaiMing {
 public:
  PaiMing(engine::SceneObject* con, double dis) : Contestant(con), Dis(dis) {}

  // An AI racer's root (its moving part is the child "AI") or the player's racer (it has a child "Player").
  engine::Handle<engine::SceneObject> Contestant;
  double Dis = 0;
  // A part of the racer found by its path, with the hierarchy's version at the time: while that stays, the
  // same lookup would find the same part (or none).
  struct Part {
    engine::Handle<engine::SceneObject> obj;
    const engine::SceneObject* root = nullptr;
    std::string_view path;
    std::uint64_t seen = 0;
    bool none = false;
  };
  // The racer's parts the ranking reads every frame: the moving part "AI" or the player's "Player", and the
  // labels and the crown, remembered while they stay where their paths say.
  Part Moving, PlayerPart, RankLabel, NameLabel, Crown;
  // What the head labels were last given: the rank, at the hierarchy's version then. While both stay the
  // labels still say it (their text and the racer's name are written here only), so they are not rewritten.
  std::size_t LabelledRank = 0;
  std::uint64_t LabelledAt = 0;
};
