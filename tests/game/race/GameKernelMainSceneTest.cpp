// The race controller in the real main scene: a race started through the start control counts down 151
// physics steps, ranks the field, shows the HUD with one marker per AI racer, and ends in the finish or a
// crash; a crash offers the revive once, and the end hands over to the results once the HUD has left.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/UIDriver.h"
#include "game/progression/GamePref.h"
#include "game/race/GameKernel.h"
#include "game/racers/Player.h"
#include "scenes/Boot.h"
#include "scenes/Interface.h"
#include "tests/support/TestWorld.h"

namespace {

GameKernel* LoadMain(testing_support::TestWorld& w) {
  std::string error;
  if (!scenes::Boot(w.E(), scenes::ForTests("main"), error)) return nullptr;
  w.Step(2);
  return GameKernel::Find();
}

bool Ended(GameCondition gc) { return gc == GameCondition::GameWin || gc == GameCondition::GameOver; }

}  // namespace

TEST(GameKernelMainScene, LevelOneRaceFromTheStartControlToItsEnd) {
  testing_support::TestWorld w;
  GamePref::sInstance().IsMusic(false);
  GameKernel* k = LoadMain(w);
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->Gc, GameCondition::main);
  EXPECT_EQ(GamePref::sInstance().AINum(), 4);

  ASSERT_TRUE(engine::UIDriver::Tap(scenes::kStartControl));
  ASSERT_TRUE(w.StepUntil([&] { return k->Gc == GameCondition::Count_down; }, 10));
  std::int64_t countdownFrom = engine::Time::FixedStepCount();
  ASSERT_EQ(k->RanKing.size(), 5u);
  EXPECT_EQ(k->RanKing[4]->Contestant.Get(), k->Player);
  ASSERT_TRUE(w.StepUntil([&] { return k->Gc == GameCondition::Game; }, 400));
  EXPECT_EQ(engine::Time::FixedStepCount() - countdownFrom, 151);
  EXPECT_TRUE(k->Game_gb->ActiveSelf());
  EXPECT_EQ(k->SlipNo.size(), 4u);
  EXPECT_NEAR(k->ZhongPos - k->P.Get()->Position().z, 300, 0.01);

  // Nobody steers: the race ends in the finish or in crashes, the first of which offers the revive.
  bool revived = false;
  ASSERT_TRUE(w.StepUntil([&] {
    if (k->Gc == GameCondition::Resuscitate && !revived) {
      EXPECT_TRUE(k->Resurrection_gb->ActiveSelf());
      k->Resurrection复活按钮();
      revived = true;
    }
    return Ended(k->Gc);
  }, 20000)) << static_cast<int>(k->Gc);
  if (k->Gc == GameCondition::GameOver) {
    EXPECT_TRUE(revived);
  }
  EXPECT_EQ(GamePref::sInstance().ReliveNum(), revived ? 0 : 1);
  // The HUD leaves, then the results panel opens.
  ASSERT_TRUE(w.StepUntil([&] { return k->GameEnd->ActiveSelf(); }, 600));
  EXPECT_EQ(k->Count游戏UI退场, 1);
}

TEST(GameKernelMainScene, LevelTwentyFiveFieldHasOneMarkerPerAIRacer) {
  testing_support::TestWorld w;
  GamePref::sInstance().Level(25);
  GameKernel* k = LoadMain(w);
  ASSERT_NE(k, nullptr);
  int n = GamePref::sInstance().AINum();
  EXPECT_GE(n, 4);
  EXPECT_LE(n, 15);
  ASSERT_TRUE(engine::UIDriver::Tap(scenes::kStartControl));
  ASSERT_TRUE(w.StepUntil([&] { return k->Gc == GameCondition::Game; }, 400));
  EXPECT_EQ(k->AIpool.size(), static_cast<size_t>(n));
  EXPECT_EQ(k->SlipNo.size(), static_cast<size_t>(n));
  EXPECT_EQ(k->RanKing.size(), static_cast<size_t>(n + 1));
  EXPECT_NEAR(k->ZhongPos - k->P.Get()->Position().z, 300, 0.01);
}
