// The menu's readings in the real main scene: the level as a number, the name shown once, Return ending the
// typing of a name without starting a race, and LEVEL UP saying what is missing before the bar is full.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDriver.h"
#include "game/progression/GamePref.h"
#include "game/race/GameKernel.h"
#include "scenes/GameScenes.h"
#include "scenes/Interface.h"
#include "scenes/MenuInfo.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// The field and the label are siblings under the same bar. The name test types into the first and
// checks that the second is hidden meanwhile.
constexpr const char* kNameField = "Canvas/main/Top/NameField";
constexpr const char* kShownName = "Canvas/main/Top/Name";

class MenuInfoTest : public ::testing::Test {
 protected:
  testing_support::TestWorld w;
  GameKernel* k = nullptr;
  // The preferences are written before the scene loads, so the menu comes up already showing level
  // 7 and a bar at 3.4. A failed ASSERT here keeps the test body from running, so the tests can
  // use k without a null check.
  void SetUp() override {
    GamePref::sInstance().IsMusic(false);
    GamePref::sInstance().Level(7);
    GamePref::sInstance().LevelUpNum(3.4f);
    scenes::RegisterAll(w.E());
    ASSERT_TRUE(w.E().Scenes().Load("main"));
    w.Step(2);
    k = GameKernel::Find();
    ASSERT_NE(k, nullptr);
  }
  SceneObject* Find(const char* path) { return engine::Find(path); }
  // This only queues the event. A test has to step the world afterwards for the key to be handled.
  void Key(InputEvent::Type t, engine::Key key) {
    InputEvent e{};
    e.type = t;
    e.key = key;
    w.E().InputData().Queue(e);
  }
};

}  // namespace

TEST_F(MenuInfoTest, TheLevelIsANumberOnTheMenuBar) {
  SceneObject* n = Find("Canvas/main/Top/Level/Bar/LevelNumber");
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->GetBehaviour<Text>()->text, "LEVEL 7");
}

TEST_F(MenuInfoTest, TheNameShowsOnceAndReturnEndsTypingWithoutStartingARace) {
  SceneObject* shown = Find(kShownName);
  ASSERT_NE(shown, nullptr) << "no name typed: the label shows the name in force";
  ASSERT_TRUE(UIDriver::Tap(kNameField));
  w.Step(2);
  UIDriver::Type("Robin");
  w.Step(2);
  EXPECT_FALSE(shown->ActiveSelf()) << "the field shows the name being typed, the label does not";
  // Space comes first, while the field still has the typing, and must not start the race. Return
  // then ends the typing and must not start it either, so the condition is checked after both
  // keys.
  for (engine::Key key : {engine::Key::Space, engine::Key::Return}) {
    Key(InputEvent::Type::KeyDown, key);
    w.Step();
    Key(InputEvent::Type::KeyUp, key);
    w.Step(2);
    EXPECT_EQ(k->Gc, GameCondition::main) << "key " << static_cast<int>(key);
  }
  EXPECT_EQ(GamePref::sInstance().PlayerName().value_or(""), "Robin");
  // Typing done: Space now starts the race.
  w.Step(2);
  // The press alone is enough: no KeyUp is queued, and the condition has changed after a single
  // step.
  Key(InputEvent::Type::KeyDown, engine::Key::Space);
  w.Step();
  EXPECT_NE(k->Gc, GameCondition::main);
}

TEST_F(MenuInfoTest, LevelUpBeforeTheBarIsFullSaysWhatIsMissing) {
  SceneObject* tipObj = Find("Canvas/main/Tip/Text");
  ASSERT_NE(tipObj, nullptr);
  Text* tip = tipObj->GetBehaviour<Text>();
  ASSERT_NE(tip, nullptr);
  const std::string usual = tip->text;
  ASSERT_TRUE(UIDriver::Tap(scenes::kLevelUpControl));
  w.Step(3);
  // The bar is full at 5, so 5 - 3.4 leaves 1.6.
  EXPECT_EQ(tip->text, "Fill the bar to level up: 1.6 to go");
  EXPECT_FLOAT_EQ(GamePref::sInstance().LevelUpNum(), 3.4f) << "nothing is granted";
  w.Step(200);  // 2.5 s later the usual tip is back
  EXPECT_EQ(tip->text, usual);
  // What is missing is rounded up to a tenth: 5 - 4.97 is 0.03, which rounding to nearest would
  // show as 0.0 while the bar is not yet full.
  EXPECT_EQ(scenes::LevelUpMissing::MissingText(4.97f, false), "Fill the bar to level up: 0.1 to go");
  EXPECT_EQ(scenes::LevelUpMissing::MissingText(0.f, false), "Fill the bar to level up: 5.0 to go");
}
