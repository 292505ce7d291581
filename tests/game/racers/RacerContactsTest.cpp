// The racers of the real main scene are one body each, a capsule or sphere with three bump boxes: only that
// main collider feels obstacles, pickups and the finish, and a bump is a racer's main collider meeting another
// racer's box. The finish raises the track number by exactly one, whatever the speed it is crossed at.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Tween.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UIDriver.h"
#include "framework/platform/KXVibrator.h"
#include "game/progression/GamePref.h"
#include "game/race/GameKernel.h"
#include "game/racers/GameAI.h"
#include "game/racers/Player.h"
#include "scenes/Boot.h"
#include "scenes/GameScenes.h"
#include "scenes/Interface.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Moves a racer without sweeping its colliders along the way: switched off and on again, they start afresh
// where they now stand.
void Teleport(SceneObject* racer, Vec3 pos, Quat rot) {
  std::vector<Collider*> cs;
  racer->GetBehavioursInChildren<Collider>(cs, true);
  for (Collider* c : cs) c->SetEnabled(false);
  racer->SetPosition(pos);
  racer->SetRotation(rot);
  for (Collider* c : cs) c->SetEnabled(true);
}

class RacerContactsTest : public ::testing::Test {
 protected:
  testing_support::TestWorld w;
  GameKernel* k = nullptr;
  SceneObject* racer = nullptr;
  Player* p = nullptr;
  SceneObject* cam = nullptr;

  // The main scene, a race started through the start control and held in its countdown, where no racer
  // moves on its own.
  void SetUp() override {
    GamePref::sInstance().IsMusic(false);
    KXVibratorDesktop::Register();
    KXVibratorDesktop::ClearCalls();
    std::string bootError;
    ASSERT_TRUE(scenes::Boot(w.E(), scenes::ForTests("main"), bootError)) << bootError;
    w.Step(2);
    k = GameKernel::Find();
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(UIDriver::Tap(scenes::kStartControl));
    ASSERT_TRUE(w.StepUntil([&] { return k->Gc == GameCondition::Count_down; }, 10));
    racer = k->Player;
    p = racer->GetBehaviour<Player>();
    cam = p->CameraP.Get();
    ASSERT_TRUE(p && cam);
  }

  // Runs frames until `steps` more physics steps have run.
  void Steps(int steps) {
    auto target = Time::FixedStepCount() + steps;
    while (Time::FixedStepCount() < target) w.Step();
  }

  // A small tagged trigger at a point given in the racer's own frame.
  static SceneObject* PieceAt(const char* tag, SceneObject* near, Vec3 local, float radius = 0.1f) {
    SceneObject* o = SceneObject::Create(tag);
    o->SetTag(tag);
    o->SetPosition(near->TransformPoint(local));
    o->AddBehaviour<SphereCollider>(radius);
    return o;
  }

  GameAI* FirstAI() {
    if (k->AIpool.empty()) return nullptr;
    SceneObject* ai = k->AIpool.front()->FindChild("AI");
    return ai ? ai->GetBehaviour<GameAI>() : nullptr;
  }
};

// Inside the left bump box, clear of the capsule (radius 2.85) and of the AI's ball (radius 3).
constexpr Vec3 kLeftBoxOnly{-3.6f, 0, 0};
constexpr Vec3 kBallItself{0, 0, 0};

TEST_F(RacerContactsTest, OnlyThePlayersCapsuleFeelsObstaclesAndPickups) {
  struct Case {
    const char* tag;
    Vec3 at;
    bool felt;
  } cases[] = {
      {"ZA", kLeftBoxOnly, false},
      {"ZA", kBallItself, true},
      {"Jiasu", kLeftBoxOnly, false},
      {"Jiasu", kBallItself, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.felt ? " on the capsule" : " on a bump box"));
    // A pickup surges the racer only in the race itself; there the racer is held where it stands.
    const bool pickup = std::string(c.tag) == "Jiasu";
    k->Gc = pickup ? GameCondition::Game : GameCondition::Count_down;
    p->isStop = true;
    p->Pc = PlayerCondition::regular;
    Tweens::Kill(cam);
    KXVibratorDesktop::ClearCalls();
    w.Step(40);  // the vibrator takes one request per half second
    SceneObject* piece = PieceAt(c.tag, racer, c.at);
    Steps(2);
    const PlayerCondition reaction = pickup ? PlayerCondition::quicken : PlayerCondition::impact;
    EXPECT_EQ(p->Pc == reaction, c.felt);
    EXPECT_EQ(Tweens::IsTweening(cam), c.felt) << "the camera shakes only when the racer feels it";
    if (pickup) {
      EXPECT_EQ(KXVibratorDesktop::Calls().size(), c.felt ? 1u : 0u);
    }
    EXPECT_EQ(p->Hp, 3) << "the racer's own handler costs no hit point";
    Destroy(piece);
    w.Step();
  }
}

TEST_F(RacerContactsTest, AnAIRacersBumpBoxesFeelNoObstacle) {
  GameAI* ai = FirstAI();
  ASSERT_NE(ai, nullptr);
  w.Step();
  ASSERT_FALSE(ai->iswudi) << "placed ahead of the player, an obstacle brakes it";
  SceneObject* graze = PieceAt("ZA", ai->Object(), kLeftBoxOnly);
  Steps(2);
  EXPECT_EQ(ai->Ac, AICondition::regular);
  Destroy(graze);
  PieceAt("ZA", ai->Object(), kBallItself);
  Steps(2);
  EXPECT_EQ(ai->Ac, AICondition::impact);
}

TEST_F(RacerContactsTest, ABumpIsARacerMeetingTheOthersBoxNotTwoBoxesGrazing) {
  GameAI* ai = FirstAI();
  ASSERT_NE(ai, nullptr);
  ai->Aj = AIJudgement::Attack;  // its side bumps push
  SceneObject* aiObj = ai->Object();
  // Side by side, 7.1 apart: the AI's right box overlaps the player's left box, and nothing else meets.
  Teleport(aiObj, racer->TransformPoint({-7.1f, 0, 0}), racer->Rotation());
  Steps(3);
  EXPECT_EQ(p->HarmRota, 0);
  EXPECT_EQ(ai->HarmRota, 0);
  EXPECT_EQ(p->HarmMove, 0);
  EXPECT_EQ(ai->HarmMove, 0);

  // Right behind, 6.2 back: the AI's ball enters the player's "down" box (and touches the capsule, which
  // means nothing to either), so the player is pushed on and the AI held back.
  Teleport(aiObj, racer->TransformPoint({0, 0, -6.2f}), racer->Rotation());
  Steps(2);
  EXPECT_EQ(p->HarmMove, 10);
  EXPECT_EQ(ai->HarmMove, -10);
  EXPECT_EQ(p->HarmRota, 0);
  EXPECT_EQ(ai->HarmRota, 0);
}

TEST(RacerFinish, RaisesTheTrackByOneAtEverySpeed) {
  // Cruising at levels 1 and 25, the top of a surge, and faster than any racer goes.
  for (float speed : {7.7f, 12.5f, 19.7f, 45.f}) {
    SCOPED_TRACE(speed);
    testing_support::TestWorld w;
    GamePref::sInstance().IsMusic(false);
    std::string bootError;
    ASSERT_TRUE(scenes::Boot(w.E(), scenes::ForTests("main"), bootError)) << bootError;
    w.Step(2);
    GameKernel* k = GameKernel::Find();
    ASSERT_NE(k, nullptr);
    const int track = GamePref::sInstance().TRACK();
    ASSERT_TRUE(UIDriver::Tap(scenes::kStartControl));
    ASSERT_TRUE(w.StepUntil([&] { return k->Gc == GameCondition::Game; }, 400));
    SceneObject* racer = k->Player;
    Player* p = racer->GetBehaviour<Player>();
    // A little before the line, untouchable, at the speed of the case.
    p->iswudi = true;
    p->Stime无敌 = 1000;
    p->MaxMoveSpeed = p->MoveSpeed = speed;
    const Vec3 at = racer->Position();
    Teleport(racer, {at.x, at.y, static_cast<float>(k->ZhongPos) - 4 * speed - 20}, racer->Rotation());
    ASSERT_TRUE(w.StepUntil([&] { return k->Gc == GameCondition::GameWin; }, 60));
    w.Step(30);  // the racer's boxes stand on or by the line: nothing more comes of them
    EXPECT_EQ(GamePref::sInstance().TRACK(), track + 1);
    EXPECT_FALSE(racer->GetBehaviour<CapsuleCollider>()->Enabled());
    SceneObject* zhipian = k->ZhongDian_gb->FindChild("zhipian");
    ASSERT_NE(zhipian, nullptr);
    EXPECT_TRUE(zhipian->ActiveSelf());
  }
}

}  // namespace
