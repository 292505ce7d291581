// The race's pause in the real main scene: a paused race stands exactly still whatever is pressed, and
// resumed it runs on exactly as a race never paused; the focus leaving pauses it; the card's buttons work.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UIDriver.h"
#include "game/progression/GamePref.h"
#include "game/race/GameKernel.h"
#include "game/race/RacePause.h"
#include "game/racers/Player.h"
#include "scenes/GameScenes.h"
#include "scenes/Interface.h"
#include "scenes/PauseCard.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

InputEvent Ev(InputEvent::Type t, Key k = Key::None, float x = 0) {
  InputEvent e{};
  e.type = t;
  e.key = k;
  e.position = {x, 400};
  return e;
}

void Dump(const SceneObject* o, std::ostringstream& out) {
  const Vec3 p = o->Position();
  const Quat q = o->Rotation();
  out << o->Name() << (o->ActiveSelf() ? "+" : "-") << p.x << "," << p.y << "," << p.z << "," << q.x << ","
      << q.y << "," << q.z << "," << q.w << "\n";
  for (size_t i = 0; i < o->ChildCount(); ++i) Dump(o->Child(i), out);
}

// Every object of the race with its place, and the race's counters, to the last bit printed.
std::string Snapshot(Engine& e) {
  std::ostringstream out;
  out.precision(9);
  Scene* s = e.Scenes().FindLoaded("main");
  for (size_t i = 0; s && i < s->RootCount(); ++i)
    if (s->Root(i)->Name() != "Canvas") Dump(s->Root(i), out);
  const GameKernel* k = GameKernel::Find();
  const Player* p = k->Player->GetBehaviour<Player>();
  out << "gc " << static_cast<int>(k->Gc) << " hp " << p->Hp << " speed " << p->MoveSpeed << " steps "
      << e.TimeData().fixedStepCount << " time " << e.TimeData().scaledTime << "\n";
  return out.str();
}

class PauseTest : public ::testing::Test {
 protected:
  std::unique_ptr<testing_support::TestWorld> w;
  GameKernel* k = nullptr;
  RacePause* pause = nullptr;

  void Boot() {
    testing_support::TestWorld::Options o;
    o.seed = 11;
    w.reset();  // one engine at a time
    w = std::make_unique<testing_support::TestWorld>(o);
    GamePref::sInstance().IsMusic(false);
    scenes::RegisterAll(w->E());
    ASSERT_TRUE(w->E().Scenes().Load("main"));
    w->Step(2);
    k = GameKernel::Find();
    ASSERT_NE(k, nullptr);
    pause = k->Object()->GetBehaviour<RacePause>();
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(UIDriver::Tap(scenes::kStartControl));
  }

  void Key(InputEvent::Type t, engine::Key key) { w->E().InputData().Queue(Ev(t, key)); }

  // The race, steered by a drag to the right now and then, for `frames` frames from the start control.
  void Race(int from, int to) {
    for (int f = from; f < to; ++f) {
      if (f % 90 == 10) w->E().InputData().Queue(Ev(InputEvent::Type::PointerDown, engine::Key::None, 200));
      if (f % 90 > 10 && f % 90 < 30)
        w->E().InputData().Queue(Ev(InputEvent::Type::PointerMove, engine::Key::None, 200.f + 6.f * (f % 90 - 10)));
      if (f % 90 == 30) w->E().InputData().Queue(Ev(InputEvent::Type::PointerUp, engine::Key::None, 320));
      w->Step();
    }
  }
};

}  // namespace

TEST_F(PauseTest, APausedRaceStandsStillAndRunsOnAsIfNeverPaused) {
  constexpr int kBefore = 400, kAfter = 300;  // the countdown takes about 180 frames
  // Both runs start from the same process-wide state: a first start-up has already been done.
  Boot();
  Race(0, 10);
  Boot();
  Race(0, kBefore + kAfter);
  ASSERT_EQ(k->Gc, GameCondition::Game);
  const std::string unpaused = Snapshot(w->E());

  Boot();
  Race(0, kBefore);
  Key(InputEvent::Type::KeyDown, engine::Key::P);
  ASSERT_NE(kBefore % 90, 10) << "no drag input falls in the frame of the P key";
  w->Step();  // the frame that asks for the pause runs whole
  Key(InputEvent::Type::KeyUp, engine::Key::P);
  ASSERT_TRUE(pause->Paused());
  w->Step();
  ASSERT_TRUE(w->E().GamePaused());
  EXPECT_EQ(Time::TimeScale(), 0.f);
  ASSERT_NE(w->E().Scenes().ActiveScene()->FindRoot("Canvas")->FindChild("Pause"), nullptr);
  EXPECT_TRUE(w->E().Scenes().ActiveScene()->FindRoot("Canvas")->FindChild("Pause")->ActiveSelf());
  const std::string still = Snapshot(w->E());
  // Steering keys and a drag over the dim (below the card's buttons) change nothing.
  Key(InputEvent::Type::KeyDown, engine::Key::Left);
  InputEvent low = Ev(InputEvent::Type::PointerDown, engine::Key::None, 100);
  low.position.y = 60;
  w->E().InputData().Queue(low, 20);
  low.type = InputEvent::Type::PointerMove;
  low.position.x = 300;
  w->E().InputData().Queue(low, 40);
  low.type = InputEvent::Type::PointerUp;
  w->E().InputData().Queue(low, 60);
  for (int i = 0; i < 240; ++i) {
    w->Step();
    if (i == 100) Key(InputEvent::Type::KeyUp, engine::Key::Left);
    ASSERT_EQ(Snapshot(w->E()), still) << "paused frame " << i;
  }
  ASSERT_TRUE(pause->Paused());
  // Resume with the card's button; the race goes on from the frame it stopped at.
  ASSERT_TRUE(UIDriver::Tap(scenes::kResumeControl));
  for (int i = 0; i < 3 && pause->Paused(); ++i) {
    w->Step();  // the frames of the tap are still paused
    ASSERT_EQ(Snapshot(w->E()), still);
  }
  ASSERT_FALSE(pause->Paused());
  Race(kBefore + 1, kBefore + kAfter);  // the frame of the P key was the race's frame kBefore
  EXPECT_EQ(Snapshot(w->E()), unpaused);
  EXPECT_EQ(Time::TimeScale(), 1.f);
}

TEST_F(PauseTest, TheFocusLeavingPausesOnlyARaceAndQuitGoesBackToTheMenu) {
  Boot();
  w->E().NotifyFocus(false);  // before the start is taken: still the menu
  w->Step();
  EXPECT_FALSE(pause->Paused());
  w->Step(5);
  ASSERT_EQ(k->Gc, GameCondition::Count_down);
  w->E().NotifyFocus(false);
  w->Step();
  EXPECT_TRUE(w->E().GamePaused());
  w->E().NotifyFocus(true);  // coming back keeps the card up until the player resumes
  w->Step();
  EXPECT_TRUE(w->E().GamePaused());
  // Back (Escape) resumes; P pauses again and Space (confirm) resumes; P again; Quit to menu leaves a fresh, running menu.
  Key(InputEvent::Type::KeyDown, engine::Key::Escape);
  w->Step(2);
  EXPECT_FALSE(w->E().GamePaused());
  Key(InputEvent::Type::KeyUp, engine::Key::Escape);
  Key(InputEvent::Type::KeyDown, engine::Key::P);
  w->Step(2);
  ASSERT_TRUE(w->E().GamePaused());
  Key(InputEvent::Type::KeyUp, engine::Key::P);
  Key(InputEvent::Type::KeyDown, engine::Key::Space);
  w->Step(2);
  EXPECT_FALSE(w->E().GamePaused());
  EXPECT_EQ(k->Gc, GameCondition::Count_down) << "confirm resumes; it does not start anything";
  Key(InputEvent::Type::KeyUp, engine::Key::Space);
  Key(InputEvent::Type::KeyDown, engine::Key::P);
  w->Step(2);
  ASSERT_TRUE(w->E().GamePaused());
  const int sceneBefore = w->E().Scenes().ActiveScene()->Id();
  ASSERT_TRUE(UIDriver::Tap(scenes::kQuitToMenuControl));
  w->Step(3);
  EXPECT_FALSE(w->E().GamePaused());
  EXPECT_EQ(Time::TimeScale(), 1.f);
  GameKernel* fresh = GameKernel::Find();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(w->E().Scenes().ActiveScene()->Id(), sceneBefore) << "a freshly loaded main";
  EXPECT_EQ(fresh->Gc, GameCondition::main);
}
