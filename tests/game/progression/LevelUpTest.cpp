// The level-up reward in the real main scene: the menu's level-up control opens the panel once the progress
// allows, and its two buttons pay 200 or 600 coins, raise the level up to 25, step ZAdis down to 300, throw
// the coin flight, refresh the menu's badges and close the panel.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIDriver.h"
#include "game/progression/AddMoneyAnimatoion.h"
#include "game/progression/GamePref.h"
#include "game/progression/GameResources.h"
#include "game/progression/LevelUp.h"
#include "game/race/GameKernel.h"
#include "scenes/Boot.h"
#include "scenes/GameScenes.h"
#include "scenes/Interface.h"
#include "scenes/ResultsUI.h"
#include "tests/support/TestWorld.h"

namespace {

class LevelUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GamePref::sInstance().IsMusic(false);
    std::string bootError;
    ASSERT_TRUE(scenes::Boot(w.E(), scenes::ForTests(), bootError)) << bootError;
  }
  // Opens the panel directly, without the menu control, so no level-up progress is needed or
  // spent. Tests that need particular saved values write them before calling this.
  void Load() {
    ASSERT_TRUE(w.E().Scenes().Load("main"));
    w.Step(2);
    k = GameKernel::Find();
    ASSERT_NE(k, nullptr);
    lu = k->LevelUp_gb->GetBehaviour<LevelUp>();
    ASSERT_NE(lu, nullptr);
    k->LevelUp_gb->SetActive(true);
    w.Step(1);  // its Start finds the resource holder
  }
  // A missing balance gives an empty string, which matches no expected amount.
  std::string Money() { return GamePref::sInstance().MoneyNum().value_or(""); }

  testing_support::TestWorld w;
  GameKernel* k = nullptr;
  LevelUp* lu = nullptr;
};

TEST_F(LevelUpTest, TheMenuControlOpensThePanelAndEitherButtonPaysAndCloses) {
  GamePref& pref = GamePref::sInstance();
  // Opening the panel costs 5 of the progress, so 5.5 leaves 0.5.
  pref.LevelUpNum(5.5f);
  // Loads the scene itself, since the fixture's helper would already open the panel that the tap
  // is meant to open.
  ASSERT_TRUE(w.E().Scenes().Load("main"));
  w.Step(40);  // the menu has slid in
  k = GameKernel::Find();
  ASSERT_TRUE(engine::UIDriver::Tap(scenes::kLevelUpControl));
  w.Step(3);
  ASSERT_TRUE(k->LevelUp_gb->ActiveSelf());
  EXPECT_FLOAT_EQ(pref.LevelUpNum(), 0.5f);
  // The panel shows the next level's badge.
  EXPECT_EQ(k->LevelUp_gb->FindChild("T")->GetBehaviour<engine::Image>()->sprite, k->Level_sp[1]);
  ASSERT_TRUE(engine::UIDriver::Tap(scenes::kLevelUpThreeControl));
  w.Step(3);
  EXPECT_FALSE(k->LevelUp_gb->ActiveSelf());
  EXPECT_EQ(Money(), "600");
  EXPECT_EQ(pref.Level(), 2);
  EXPECT_FLOAT_EQ(pref.ZAdis(), 480.0f);
  // Badges are indexed from zero: at level 2 the menu shows sprite 1 for the current level and
  // sprite 2 for the next.
  EXPECT_EQ(k->Level_im[0]->sprite, k->Level_sp[1]);
  EXPECT_EQ(k->Level_im[1]->sprite, k->Level_sp[2]);
}

TEST_F(LevelUpTest, TheControlDoesNothingBelowFive) {
  GamePref::sInstance().LevelUpNum(4.9f);
  ASSERT_TRUE(w.E().Scenes().Load("main"));
  w.Step(2);
  k = GameKernel::Find();
  // Called directly instead of tapped, so the refusal must come from the threshold in the method
  // and not from the state of the menu.
  k->InOn主动升级();
  EXPECT_FALSE(k->LevelUp_gb->ActiveSelf());
  EXPECT_FLOAT_EQ(GamePref::sInstance().LevelUpNum(), 4.9f);
}

TEST_F(LevelUpTest, TenRewardsFromAFreshStateLeaveZAdisAtThreeHundred) {
  Load();
  // Each reward takes 20 off ZAdis and adds one level and 200 coins: 500 - 10 * 20 = 300, level 1
  // + 10 = 11, and 2000 coins. An eleventh finds ZAdis at 300 and leaves it there.
  for (int i = 0; i < 10; ++i) lu->OneMoney一倍金币();
  GamePref& pref = GamePref::sInstance();
  EXPECT_FLOAT_EQ(pref.ZAdis(), 300.0f);
  EXPECT_EQ(pref.Level(), 11);
  EXPECT_EQ(Money(), "2000");
  lu->OneMoney一倍金币();
  EXPECT_FLOAT_EQ(pref.ZAdis(), 300.0f);
}

TEST_F(LevelUpTest, ZAdisIsTestedBeforeItIsLowered) {
  // 310 is above 300, so a whole step of 20 is still taken and the result is 290, not held at 300.
  // The second reward finds 290 and lowers nothing, but still pays: 200 + 600 = 800.
  GamePref::sInstance().ZAdis(310.0f);
  Load();
  lu->OneMoney一倍金币();
  EXPECT_FLOAT_EQ(GamePref::sInstance().ZAdis(), 290.0f);
  lu->ThreeMoney三倍金币();
  EXPECT_FLOAT_EQ(GamePref::sInstance().ZAdis(), 290.0f);
  EXPECT_EQ(Money(), "800");
}

TEST_F(LevelUpTest, AtLevelTwentyFiveTheRewardStillPaysButTheLevelStays) {
  GamePref& pref = GamePref::sInstance();
  pref.Level(25);
  pref.ZAdis(400.0f);
  // Beyond the 32-bit range, so the sum comes out right only with wider arithmetic.
  pref.MoneyNum(std::string("9000000000"));
  Load();
  lu->ThreeMoney三倍金币();
  EXPECT_EQ(pref.Level(), 25);
  EXPECT_FLOAT_EQ(pref.ZAdis(), 380.0f);
  EXPECT_EQ(Money(), "9000000600");
  EXPECT_FALSE(k->LevelUp_gb->ActiveSelf());
}

TEST_F(LevelUpTest, EachRewardThrowsItsCoinFlight) {
  Load();
  ASSERT_NE(lu->GR, nullptr);
  ASSERT_TRUE(lu->GR->AddMoneyAnimation);
  struct Case {
    bool three;
    int area;
  } cases[] = {{false, 2}, {true, 3}};
  for (const Case& c : cases) {
    // Each reward closes the panel, so it is opened again for the second case.
    k->LevelUp_gb->SetActive(true);
    if (c.three) lu->ThreeMoney三倍金币();
    else lu->OneMoney一倍金币();
    // The flight hangs beside the panel under the same parent, so it is not hidden when the panel
    // closes.
    engine::SceneObject* fx = k->LevelUp_gb->Parent()->FindChild("AddMoneyAnimation");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->GetBehaviour<AddMoneyAnimatoion>()->Count区域, c.area);
    // Removed before the next case, or the search by name could find this flight again and read
    // the wrong kind.
    engine::Destroy(fx);
    w.Step(1);
  }
}

}  // namespace
