// Steering the real racer from the keyboard and a game controller, through scripted device events: each
// reaches the racer's turn exactly as the drag of as many pixels does, and the start action starts a race.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/input/Actions.h"
#include "engine/input/Input.h"
#include "engine/ui/UIDriver.h"
#include "game/progression/GamePref.h"
#include "game/race/GameKernel.h"
#include "game/racers/GameAI.h"
#include "game/racers/Player.h"
#include "scenes/GameScenes.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

InputEvent Ev(InputEvent::Type t) {
  InputEvent e{};
  e.type = t;
  e.position = {200, 400};
  return e;
}
InputEvent KeyEv(InputEvent::Type t, Key k) {
  InputEvent e = Ev(t);
  e.key = k;
  return e;
}
InputEvent PadEv(InputEvent::Type t, PadButton b = PadButton::South, float stick = 0) {
  InputEvent e = Ev(t);
  e.pad = 1;
  e.button = b;
  e.axis = PadAxis::LeftX;
  e.value = stick;
  return e;
}
InputEvent PointerEv(InputEvent::Type t, float x) {
  InputEvent e = Ev(t);
  e.position = {x, 400};
  return e;
}

class SteeringActionsTest : public ::testing::Test {
 protected:
  testing_support::TestWorld w;
  GameKernel* k = nullptr;
  Player* p = nullptr;

  // A race in the real main scene started by the Space key, the racer held in place and untouchable and
  // the other racers gone, so that only steering turns it.
  void SetUp() override {
    GamePref::sInstance().IsMusic(false);
    scenes::RegisterAll(w.E());
    ASSERT_TRUE(w.E().Scenes().Load("main"));
    w.Step(2);
    k = GameKernel::Find();
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(k->Gc, GameCondition::main);
    Press(KeyEv(InputEvent::Type::KeyDown, Key::Space), KeyEv(InputEvent::Type::KeyUp, Key::Space));
    ASSERT_NE(k->Gc, GameCondition::main) << "Space starts the race";
    ASSERT_TRUE(w.StepUntil([&] { return k->Gc == GameCondition::Game; }, 400));
    p = k->Player->GetBehaviour<Player>();
    ASSERT_NE(p, nullptr);
    p->isStop = true;
    p->iswudi = true;
    p->Stime无敌 = 1000;
    k->Stime加速道具生成 = -1000;
    for (Behaviour* b : w.E().LiveBehaviours())
      if (dynamic_cast<GameAI*>(b)) b->Object()->SetActive(false);
    w.Step(30);  // the start's bumps die down
    ASSERT_EQ(p->HarmRota, 0.f);
  }

  void Press(const InputEvent& down, const InputEvent& up) {
    w.E().InputData().Queue(down);
    w.Step();
    w.E().InputData().Queue(up);
    w.Step();
  }

  float Angle() const {
    const Vec3 pos = k->Player->Position();
    return std::atan2(pos.y, pos.x) * 57.2957795f;
  }

  // Steps one frame per entry (the events of that frame applied first) and returns the racer's turn in each.
  std::vector<float> Turns(const std::vector<std::vector<InputEvent>>& frames) {
    std::vector<float> turns;
    for (const auto& events : frames) {
      for (const auto& e : events) w.E().InputData().Queue(e);
      const float before = Angle();
      w.Step();
      float d = Angle() - before;
      if (d > 180) d -= 360;
      if (d < -180) d += 360;
      turns.push_back(d);
    }
    return turns;
  }
};

void ExpectSameTurns(const std::vector<float>& got, const std::vector<float>& want, const char* what) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-3f) << what << ", frame " << i;
}

}  // namespace

TEST_F(SteeringActionsTest, KeysAndAControllerTurnTheRacerAsTheSameDragDoes) {
  using T = InputEvent::Type;
  const SteerTuning tuning = w.E().ActionData().Tuning();
  constexpr int kHeld = 12;

  // The drag that matches a held key: the ramp's pixels in each frame, to the left.
  std::vector<std::vector<InputEvent>> drag = {{PointerEv(T::PointerDown, 300)}};
  float x = 300;
  for (int i = 1; i <= kHeld; ++i) {
    x -= tuning.fullDragPixels * std::min(1.f, static_cast<float>(i) / static_cast<float>(tuning.keyRampFrames));
    drag.push_back({PointerEv(T::PointerMove, x)});
  }
  drag.push_back({PointerEv(T::PointerUp, x)});
  const std::vector<float> dragged = Turns(drag);
  EXPECT_LT(dragged[kHeld], -4.f) << "the drag turned the racer left";

  for (Key key : {Key::Left, Key::A}) {
    std::vector<std::vector<InputEvent>> keyed = {{}, {KeyEv(T::KeyDown, key)}};
    keyed.resize(kHeld + 1);
    keyed.push_back({KeyEv(T::KeyUp, key)});
    ExpectSameTurns(Turns(keyed), dragged, key == Key::Left ? "the Left key" : "the A key");
  }

  // The d-pad ramps as a key does; the stick at full travel turns as the full drag from its first frame.
  std::vector<std::vector<InputEvent>> pad = {{PadEv(T::PadAdded)}, {PadEv(T::PadButtonDown, PadButton::DpadLeft)}};
  pad.resize(kHeld + 1);
  pad.push_back({PadEv(T::PadButtonUp, PadButton::DpadLeft)});
  ExpectSameTurns(Turns(pad), dragged, "the d-pad");

  std::vector<float> stick = Turns({{PadEv(T::PadAxisMove, PadButton::South, 1.f)}, {}, {PadEv(T::PadAxisMove, PadButton::South, 0.05f)}});
  const float full = tuning.fullDragPixels * p->RotaSpeed;
  EXPECT_NEAR(stick[0], full, 1e-3f) << "full right stick";
  EXPECT_NEAR(stick[1], full, 1e-3f);
  EXPECT_NEAR(stick[2], 0.f, 1e-4f) << "a stick back in its dead zone";
  std::vector<float> right = Turns({{PointerEv(T::PointerDown, 100)}, {PointerEv(T::PointerMove, 100 + tuning.fullDragPixels)},
                                    {PointerEv(T::PointerUp, 100 + tuning.fullDragPixels)}});
  EXPECT_NEAR(right[1], full, 1e-3f) << "the drag of the same pixels";
}
