// The tunnel: each segment lays its successor 1180 ahead when the camera comes near and goes once the
// camera is 300 past it; `TunnleCon` picks the scenery's random materials.
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/Material.h"

namespace engine {
class ParticleSystem;
}

class Tunnle : public engine::Behaviour {
 public:
  engine::Handle<engine::SceneObject> PlayerCamera;
  double distance = 100;
  int count执行次数 = 0;
  engine::Handle<engine::SceneObject> P;

  void Start() override;
  void Update() override;
  void OnMessage(std::string_view message, const std::any& arg) override;

 private:
  engine::Handle<engine::SceneObject> tunnle_;  // the parent of every segment, "Tunnle"
};

class TunnleCon : public engine::Behaviour {
 public:
  std::vector<engine::Handle<engine::SceneObject>> guan;
  std::vector<engine::Handle<engine::ParticleSystem>> FD;
  std::vector<engine::MaterialRef> guan_m;
  std::vector<engine::MaterialRef> FD_m;
  // The tube materials carrying each wind's streaks (guan_m[g] with FD_m[f] at g * FD_m.size() + f), when the
  // scenery has them: the tube then wears the one of both picks.
  std::vector<engine::MaterialRef> guanFD_m;
  int guan_ran = 0;
  int FD_ran = 0;

  void Start() override;
  // What the tube wears in this race (null before Start or without materials).
  engine::MaterialRef TubeMaterial() const;
};
