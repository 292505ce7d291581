// The race controller's tests run on the game's own main scene, booted as the game boots it: the helper
// finds the controller, the player's racer, the obstacles' parent and the level badges there.
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/Engine.h"
#include "game/race/GameKernel.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/racers/GameAI.h"
#include "game/racers/Player.h"
#include "scenes/Boot.h"
#include "tests/support/TestWorld.h"

namespace race_test {

struct RaceScene {
  GameKernel* k = nullptr;
  engine::SceneObject* player = nullptr;
  engine::SceneObject* zaParent = nullptr;
  std::vector<engine::Sprite*> badges;
  ::Player* racer = nullptr;

  // Boots the game and loads "main" (the controller wakes; its first frame has not run yet).
  void Load(testing_support::TestWorld& w) {
    std::string error;
    ASSERT_TRUE(scenes::Boot(w.E(), scenes::ForTests("main"), error)) << error;
    engine::Scene* main = w.E().Scenes().FindLoaded("main");
    ASSERT_NE(main, nullptr);
    k = GameKernel::Find();
    ASSERT_NE(k, nullptr);
    player = k->Player;
    racer = player->GetBehaviour<::Player>();
    zaParent = main->FindRoot("ZAPrefab");
    ASSERT_NE(zaParent, nullptr);
    badges.clear();
    for (auto& s : k->Level_sp) badges.push_back(s.get());
  }

  // The racer passes through obstacles unharmed for the rest of the test (nobody steers it).
  void Invincible() {
    racer->iswudi = true;
    racer->Stime无敌 = 1e9f;
  }

  // Every object directly under "ZAPrefab", in laying order.
  std::vector<engine::SceneObject*> Pieces() const {
    std::vector<engine::SceneObject*> out;
    for (size_t i = 0; i < zaParent->ChildCount(); ++i) out.push_back(zaParent->Child(i));
    return out;
  }
};

}  // namespace race_test
