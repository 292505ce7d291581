// The shop control leads to the shop scene, whose back control returns to a fresh menu.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/ui/UIDriver.h"
#include "scenes/Boot.h"
#include "scenes/GameScenes.h"
#include "scenes/Interface.h"
#include "scenes/ShopScene.h"
#include "tests/support/TestWorld.h"

// Goes through the full boot and then uses only the on-screen controls, so it covers the whole way
// from the menu to the shop and back.
TEST(ShopScene, ShopControlAndBackControlRoundTrip) {
  testing_support::TestWorld w;
  std::string bootError;
  ASSERT_TRUE(scenes::Boot(w.E(), scenes::ForTests(), bootError)) << bootError;
  ASSERT_TRUE(w.E().Scenes().Load("main"));
  w.Step(30);
  std::string err;
  ASSERT_TRUE(engine::UIDriver::Tap(scenes::kShopControl, &err)) << err;
  // A tap only sets the change of scene going, so the test steps up to 30 frames until the shop is
  // in.
  ASSERT_TRUE(w.StepUntil([&] { return w.E().Scenes().FindLoaded("shop") != nullptr; }, 30));
  w.Step(5);
  // The shop replaces the menu and is not laid over it.
  EXPECT_EQ(w.E().Scenes().FindLoaded("main"), nullptr);
  ASSERT_TRUE(engine::UIDriver::Tap(scenes::kShopBackControl, &err)) << err;
  ASSERT_TRUE(w.StepUntil([&] { return w.E().Scenes().FindLoaded("main") != nullptr; }, 30));
  EXPECT_EQ(w.E().Scenes().FindLoaded("shop"), nullptr);
  EXPECT_NE(engine::Find("GameKernel"), nullptr);
}
