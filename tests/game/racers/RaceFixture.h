// A small race stage for the racer tests: a scene with the race controller "GameKernel" (held still, so the
// tests set its state themselves) and its obstacle catalogue, plus helpers for tagged trigger objects.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Resources.h"
#include "game/progression/GamePref.h"
#include "game/race/GameKernel.h"
#include "game/racers/AQZA.h"
#include "tests/support/TestWorld.h"

namespace racers_test {

class RaceFixture : public ::testing::Test {
 protected:
  testing_support::TestWorld w;
  GameKernel* gk = nullptr;
  AQZA* az = nullptr;

  void SetUp() override {
    // The burst effect the obstacles take from the pool.
    w.E().Res().AddTemplate("ZADead", [](engine::SceneObject& root) {
      auto* ps = root.AddBehaviour<engine::ParticleSystem>();
      ps->main.loop = false;
      ps->main.duration = 0.5f;
    });
    w.LoadScene("race", [this](engine::Scene& s) {
      engine::SceneObject* k = s.CreateObject("GameKernel");
      gk = k->AddBehaviour<GameKernel>();
      az = k->AddBehaviour<AQZA>();
    });
    // The controller's own work needs the whole main scene; here only its state matters.
    gk->SetEnabled(false);
    gk->Gc = GameCondition::Game;
  }

  // A trigger object with a sphere collider and a tag.
  static engine::SceneObject* Tagged(const std::string& name, const std::string& tag,
                                     engine::SceneObject* parent = nullptr, engine::Vec3 pos = {}) {
    engine::SceneObject* o = parent ? parent->AddChild(name) : engine::SceneObject::Create(name);
    o->SetTag(tag);
    o->SetPosition(pos);
    o->AddBehaviour<engine::SphereCollider>(1.f);
    return o;
  }
  static engine::Collider* ColliderOf(engine::SceneObject* o) { return o->GetBehaviour<engine::Collider>(); }
};

}  // namespace racers_test
