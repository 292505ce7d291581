// Keeps the pool's tunnel segments in the colours the race's scenery chose: the scenery copy registers
// itself (SceneryLink), and every "Guan" or "FD" segment taken from the pool repaints itself from it
// (SceneryTint), when it starts and whenever the pool hands it out again.
#pragma once
#include <any>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

class TunnleCon;

namespace scenes {

class SceneryLink : public engine::Behaviour {
 public:
  void Awake() override;
  // The scenery of the race in progress, or none.
  static TunnleCon* Current();
};

class SceneryTint : public engine::Behaviour {
 public:
  bool wind = false;  // an "FD" segment (else a tube segment)
  void Start() override { Apply(); }
  void OnMessage(std::string_view message, const std::any& arg) override;
  void Apply();
};

}  // namespace scenes
