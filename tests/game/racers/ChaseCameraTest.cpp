// The chase camera of the real main scene: it rides on the player's racer, yet a turn of the racer reaches
// it slowly, a hundredth of the way each frame, and a shake of the camera rig comes back to where it was.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/anim/Tween.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/UIDriver.h"
#include "game/progression/GamePref.h"
#include "game/race/GameKernel.h"
#include "game/racers/Dressing.h"
#include "game/racers/Player.h"
#include "scenes/Boot.h"
#include "scenes/GameScenes.h"
#include "scenes/Interface.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

InputEvent Pointer(InputEvent::Type type, float x) {
  InputEvent e{};
  e.type = type;
  e.position = {x, 400};
  return e;
}

class ChaseCameraTest : public ::testing::Test {
 protected:
  testing_support::TestWorld w;
  GameKernel* k = nullptr;
  SceneObject* racer = nullptr;
  SceneObject* cam = nullptr;
  Player* p = nullptr;

  // A race in the real main scene, with the racer held where it stands and untouchable, so only steering
  // turns it.
  void SetUp() override {
    GamePref::sInstance().IsMusic(false);
    std::string bootError;
    ASSERT_TRUE(scenes::Boot(w.E(), scenes::ForTests("main"), bootError)) << bootError;
    w.Step(2);
    k = GameKernel::Find();
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(UIDriver::Tap(scenes::kStartControl));
    ASSERT_TRUE(w.StepUntil([&] { return k->Gc == GameCondition::Game; }, 400));
    racer = k->Player;
    p = racer->GetBehaviour<Player>();
    cam = Find("PlayerCamera");
    ASSERT_TRUE(p && cam);
    ASSERT_EQ(cam->Parent(), racer) << "the crash fade reads the racer as the camera's parent";
    ASSERT_NE(cam->GetBehaviour<CameraColor>(), nullptr);
    p->isStop = true;
    p->iswudi = true;
    p->Stime无敌 = 1000;
    k->Stime加速道具生成 = -1000;  // no pickup comes to shake the camera
  }

  float Lag() const { return Quat::Angle(cam->Rotation(), racer->Rotation()); }
};

TEST_F(ChaseCameraTest, ASteeredTurnReachesTheCameraAHundredthAFrame) {
  w.Step();
  ASSERT_LT(Lag(), 0.01f);
  InputState& in = w.E().InputData();
  in.Queue(Pointer(InputEvent::Type::PointerDown, 100));
  w.Step();
  // Drag right by 20 pixels a frame: 7 degrees of turn a frame for 15 frames.
  for (int i = 1; i <= 15; ++i) {
    const Quat before = cam->Rotation();
    in.Queue(Pointer(InputEvent::Type::PointerMove, 100.f + 20.f * static_cast<float>(i)));
    w.Step();
    EXPECT_LT(Quat::Angle(cam->Rotation(), Quat::Slerp(before, racer->Rotation(), 0.01f)), 0.01f) << "frame " << i;
  }
  in.Queue(Pointer(InputEvent::Type::PointerUp, 400));
  w.Step();
  EXPECT_GT(Lag(), 90.f) << "after a 105 degree turn the camera has turned by a few degrees only";
  // Left alone the camera catches up, the lag shrinking by a hundredth a frame.
  const float lag = Lag();
  w.Step(100);
  EXPECT_NEAR(Lag(), lag * 0.366f, 2.f);  // 0.99 to the 100th
  w.Step(400);
  EXPECT_LT(Lag(), 1.f);
  // Behind the racer on the course axis all the while.
  EXPECT_NEAR(cam->Position().z, racer->Position().z - 80, 1e-3);
  EXPECT_NEAR(cam->Position().x, 0, 1e-3);
  EXPECT_NEAR(cam->Position().y, 0, 1e-3);
}

TEST_F(ChaseCameraTest, AShakeOfTheCameraFadesBackToTheFollow) {
  w.Step(10);
  Tweens::ShakeRotation(cam, 1.f, 5.f, 8, 90.f);
  w.Step(5);
  EXPECT_GT(Lag(), 0.5f) << "the shake turns the camera";
  w.Step(70);
  EXPECT_FALSE(Tweens::IsTweening(cam));
  EXPECT_LT(Lag(), 0.05f);
}

}  // namespace
