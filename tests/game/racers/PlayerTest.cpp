// The player's racer: cruising speeds by level, the brake and surge sequences, bump turns, steering by drag,
// invincibility, the finish, bumps into AI racers and the ball model switch.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/racers/GameAI.h"
#include "game/racers/Player.h"
#include "tests/game/racers/RaceFixture.h"

using namespace engine;

namespace racers_test {
namespace {

// The height is fixed at 400 because the steering tests vary only x. A queued event takes effect
// in the next Step.
InputEvent Pointer(InputEvent::Type type, float x) {
  InputEvent e{};
  e.type = type;
  e.position = {x, 400};
  return e;
}

// The racer's turn about the course axis, in degrees (-180, 180].
float TurnOf(SceneObject* o) {
  // A left turn of 15 degrees that reads as 345 comes back as -15, so the tests can compare signed
  // turns directly.
  float z = o->EulerAngles().z;
  return z > 180.f ? z - 360.f : z;
}

class PlayerTest : public RaceFixture {
 protected:
  SceneObject* racer = nullptr;
  SceneObject* cam = nullptr;
  SceneObject* quicken = nullptr;
  Player* p = nullptr;

  void SetUp() override {
    RaceFixture::SetUp();
    racer = SceneObject::Create("Player");
    // 27 below the z axis, which is the course axis: turns swing the racer around it, and the bump
    // test checks that this radius holds.
    racer->SetPosition({0, -27, 0});
    racer->SetTag("GameP");
    racer->AddBehaviour<CapsuleCollider>(2.f, 6.f, 2);
    p = racer->AddBehaviour<Player>();
    p->RotaSpeed = 0.5f;
    cam = SceneObject::Create("CameraRig");
    p->CameraP = cam;
    quicken = racer->AddChild("Speedlines");
    // Starts hidden, so the surge test can tell that the surge switched it on.
    quicken->SetActive(false);
    p->Quicken.push_back(quicken);
  }

  // One menu frame sets the level and the cruising speed; then the race runs.
  void Cruise(int level) {
    // The level has to be stored before the menu frame that reads it. No race frame has run on
    // return, so the caller's next Step is the first one.
    GamePref::sInstance().Level(level);
    gk->Gc = GameCondition::main;
    w.Step();
    gk->Gc = GameCondition::Game;
  }

  // The speeds of the next `frames` race frames.
  std::vector<float> Speeds(int frames) {
    std::vector<float> v;
    for (int i = 0; i < frames; ++i) {
      w.Step();
      v.push_back(p->MoveSpeed);
    }
    return v;
  }
};

TEST_F(PlayerTest, CruisingSpeedGrowsByAFifthPerLevel) {
  struct Case {
    int level;
    float speed;
  };
  // The speeds follow 7.7 + 0.2 * (level - 1): level 11 gives 7.7 + 2.0 = 9.7, and level 25 gives
  // 7.7 + 4.8 = 12.5.
  for (Case c : {Case{1, 7.7f}, Case{2, 7.9f}, Case{11, 9.7f}, Case{25, 12.5f}}) {
    Cruise(c.level);
    EXPECT_NEAR(p->MaxMoveSpeed, c.speed, 1e-4) << "level " << c.level;
    EXPECT_EQ(p->Level, c.level);
    float z = racer->Position().z;
    w.Step();
    // The speed is a distance per frame, not per second: one Step at level 1 moves the racer 7.7
    // along z.
    EXPECT_NEAR(racer->Position().z - z, c.speed, 1e-3) << "advance per frame at level " << c.level;
  }
}

TEST_F(PlayerTest, TestModeTakesTheBaseSpeedFromThePanel) {
  SceneObject* canvas = SceneObject::Create("Canvas");
  SceneObject* label = canvas->AddChild("Cs")->AddChild("Speed")->AddChild("Text");
  auto* t = label->AddBehaviour<Text>("20");
  GamePref::sInstance().CeShi(true);
  Cruise(3);
  // The panel's 20 replaces the base of 7.7, and the level still adds its share: 20 + 0.2 * 2 =
  // 20.4.
  EXPECT_NEAR(p->MaxMoveSpeed, 20.4f, 1e-4);
  t->text = "fast";  // no number: the base is 0
  Cruise(3);
  EXPECT_NEAR(p->MaxMoveSpeed, 0.4f, 1e-4);
}

TEST_F(PlayerTest, MenuResetsHitPointsAndState) {
  p->Hp = -1;
  p->Pc = PlayerCondition::impact;
  Cruise(1);
  EXPECT_EQ(p->Hp, 3);
  EXPECT_EQ(p->Pc, PlayerCondition::regular);
  EXPECT_FLOAT_EQ(p->MoveSpeed, p->MaxMoveSpeed);
}

TEST_F(PlayerTest, AHitBrakesToAFifthThenRecoversByATenth) {
  Cruise(1);
  p->Pc = PlayerCondition::impact;
  std::vector<float> v = Speeds(8);
  // Braking takes 1 off per frame, from 7.7. The limit is a fifth of the cruising speed, 1.54:
  // frame 6 leaves 1.7, still above it, and frame 7 leaves 0.7.
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(v[i], 6.7f - i, 1e-4) << "frame " << i + 1;
  EXPECT_NEAR(v[6], 0.7f, 1e-4);  // below 1.54 after 7 frames
  EXPECT_EQ(p->Pc, PlayerCondition::revise);
  EXPECT_NEAR(v[7], 0.7f, 1e-4);  // the frame that switches to recovering keeps the speed
  v = Speeds(3);
  EXPECT_NEAR(v[0], 0.8f, 1e-4);
  EXPECT_NEAR(v[2], 1.0f, 1e-4);
  // Climbing from 0.7 to 7.7 at 0.1 a frame takes about 70 frames, so 100 leaves room.
  ASSERT_TRUE(w.StepUntil([&] { return p->Pc == PlayerCondition::regular; }, 100));
  EXPECT_FLOAT_EQ(p->MoveSpeed, p->MaxMoveSpeed);
}

TEST_F(PlayerTest, APickupSurgesToTwoAndAHalfTimesThenEasesBack) {
  Cruise(1);
  // The pickup stands at the origin, 27 away from the racer, so the physics makes no contact of
  // its own and the direct call is the only entry.
  Collider* pickup = ColliderOf(Tagged("Jiasu", "Jiasu"));
  p->OnTriggerEnter(pickup);
  EXPECT_EQ(p->Pc, PlayerCondition::quicken);
  EXPECT_TRUE(Tweens::IsTweening(cam));
  std::vector<float> v = Speeds(13);
  EXPECT_NEAR(v[0], 8.7f, 1e-4);
  // The surge adds 1 per frame up to 2.5 * 7.7 = 19.25. Frame 11 reaches 18.7, frame 12 reaches
  // 19.7, and frame 13 keeps that speed while switching to easing back.
  EXPECT_NEAR(v[11], 19.7f, 1e-3);  // the first value above 19.25
  EXPECT_TRUE(quicken->ActiveSelf());
  EXPECT_EQ(p->Pc, PlayerCondition::revise);
  v = Speeds(2);
  EXPECT_NEAR(v[0], 19.6f, 1e-3);
  EXPECT_NEAR(v[1], 19.5f, 1e-3);
  int frames = 0;
  // The cap of 500 turns a racer that never settles into a failed check instead of an endless
  // loop.
  while (p->Pc != PlayerCondition::regular && frames < 500) {
    w.Step();
    ++frames;
  }
  EXPECT_NEAR(frames, 118, 1);  // 11.8 down at 0.1 a frame (float steps may land one frame either side)
  EXPECT_FLOAT_EQ(p->MoveSpeed, p->MaxMoveSpeed);
  EXPECT_FALSE(quicken->ActiveSelf());
}

TEST_F(PlayerTest, APickupOutsideTheRaceOnlyShakesTheCamera) {
  Cruise(1);
  gk->Gc = GameCondition::Count_down;
  p->OnTriggerEnter(ColliderOf(Tagged("Jiasu", "Jiasu")));
  EXPECT_EQ(p->Pc, PlayerCondition::regular);
  EXPECT_TRUE(Tweens::IsTweening(cam));
}

TEST_F(PlayerTest, BumpTurnFadesByPointEightPerFrame) {
  Cruise(1);
  p->HarmRota = 5;
  // Each frame turns by the current value and then lowers it by 0.8. The last 0.2 drops to 0
  // rather than to -0.6, which would turn the racer back.
  const float expected[] = {5, 4.2f, 3.4f, 2.6f, 1.8f, 1.0f, 0.2f, 0};
  float last = TurnOf(racer);
  for (float e : expected) {
    w.Step();
    float now = TurnOf(racer);
    EXPECT_NEAR(now - last, e, 1e-3);
    last = now;
  }
  EXPECT_EQ(p->HarmRota, 0);
  // The racer keeps its distance from the axis.
  Vec3 pos = racer->Position();
  EXPECT_NEAR(std::sqrt(pos.x * pos.x + pos.y * pos.y), 27.f, 1e-3);
}

TEST_F(PlayerTest, DragTurnsByRotaSpeedPerPixel) {
  Cruise(1);
  InputState& in = w.E().InputData();
  // The press only marks where the drag starts, so its frame turns nothing.
  in.Queue(Pointer(InputEvent::Type::PointerDown, 100));
  w.Step();
  EXPECT_NEAR(TurnOf(racer), 0, 1e-4);
  // 30 pixels to the left at 0.5 degrees per pixel make -15.
  in.Queue(Pointer(InputEvent::Type::PointerMove, 70));
  w.Step();
  EXPECT_NEAR(TurnOf(racer), -15, 1e-3);
  // 20 pixels back to the right add 10 degrees: -15 becomes -5.
  in.Queue(Pointer(InputEvent::Type::PointerMove, 90));
  w.Step();
  EXPECT_NEAR(TurnOf(racer), -5, 1e-3);
  // Released: moving the pointer turns nothing.
  in.Queue(Pointer(InputEvent::Type::PointerUp, 90));
  // The release gets a frame of its own before the pointer moves. Were the drag still live, the
  // next 80 pixels would turn the racer by another -40.
  w.Step();
  in.Queue(Pointer(InputEvent::Type::PointerMove, 10));
  w.Step();
  EXPECT_NEAR(TurnOf(racer), -5, 1e-3);
}

TEST_F(PlayerTest, NoSteeringOutsideTheRace) {
  Cruise(1);
  gk->Gc = GameCondition::Count_down;
  // A pending bump turn and a nonzero cruising speed are both in place, so standing still shows
  // that the countdown holds them back.
  p->HarmRota = 5;
  float z = racer->Position().z;
  w.Step(3);
  EXPECT_EQ(TurnOf(racer), 0);
  EXPECT_EQ(racer->Position().z, z);
}

TEST_F(PlayerTest, ObstacleBrakesAndShakesUnlessInvincible) {
  Cruise(1);
  Collider* piece = ColliderOf(Tagged("Piece", "ZA"));
  // The invincible entry comes first, because a shake left over from a normal hit would still be
  // running and spoil the check that the camera is still.
  p->iswudi = true;
  p->OnTriggerEnter(piece);
  EXPECT_EQ(p->Pc, PlayerCondition::regular);
  EXPECT_FALSE(Tweens::IsTweening(cam));
  p->iswudi = false;
  p->OnTriggerEnter(piece);
  EXPECT_EQ(p->Pc, PlayerCondition::impact);
  EXPECT_TRUE(Tweens::IsTweening(cam));
}

TEST_F(PlayerTest, InvincibilityRunsOutAfterThreeSeconds) {
  p->iswudi = true;
  p->Stime无敌 = 3;
  int frames = 0;
  while (p->iswudi && frames < 400) {
    // Each call takes one frame's time off the counter, so it must be paired with exactly one
    // Step.
    p->InvincibleTime();
    w.Step();
    ++frames;
  }
  EXPECT_NEAR(frames, 180, 2);  // 3 s of 1/60 s frames, give or take the float sum
  // The counter ends refilled to 3 rather than at 0, ready for another full period.
  EXPECT_FLOAT_EQ(p->Stime无敌, 3);
}

TEST_F(PlayerTest, FinishWinsOnceAndCountsTheTrack) {
  Cruise(1);
  SceneObject* line = SceneObject::Create("ZhongDian");
  SceneObject* trigger = Tagged("Line", "ZhongDian", line);
  SceneObject* party = line->AddChild("zhipian");
  party->SetActive(false);
  // Read beforehand, so the check is on the rise by one and not on a stored starting value.
  int track = GamePref::sInstance().TRACK();
  p->OnTriggerEnter(ColliderOf(trigger));
  EXPECT_EQ(gk->Gc, GameCondition::GameWin);
  EXPECT_TRUE(party->ActiveSelf());
  EXPECT_FALSE(racer->GetBehaviour<CapsuleCollider>()->Enabled());
  EXPECT_EQ(GamePref::sInstance().TRACK(), track + 1);
}

TEST_F(PlayerTest, StopLineHaltsForwardMotion) {
  Cruise(1);
  p->OnTriggerEnter(ColliderOf(Tagged("Stop", "Stop")));
  float z = racer->Position().z;
  w.Step(2);
  EXPECT_EQ(racer->Position().z, z);
}

TEST_F(PlayerTest, TouchingAnAIBumpColliderPushesThatRacer) {
  struct Case {
    const char* name;
    float aiRota, aiMove, myMove;
  };
  // A side box turns the AI racer by 5, with the sign set by the side. "down" pushes the AI on by
  // 10 and the player back by 10, and "Top" does nothing.
  for (Case c : {Case{"Left", 5, 0, 0}, Case{"Right", -5, 0, 0}, Case{"down", 0, 10, -10}, Case{"Top", 0, 0, 0}}) {
    SceneObject* root = SceneObject::Create("AIRacer");
    SceneObject* body = root->AddChild("AI");
    GameAI* ai = body->AddBehaviour<GameAI>();
    SceneObject* bump = Tagged(c.name, "A", body);
    // Cleared for each case, since the "down" case leaves a push on the player that would fail the
    // "Top" case after it.
    p->HarmMove = 0;
    p->OnTriggerEnter(ColliderOf(bump));
    EXPECT_EQ(ai->HarmRota, c.aiRota) << c.name;
    EXPECT_EQ(ai->HarmMove, c.aiMove) << c.name;
    EXPECT_EQ(p->HarmMove, c.myMove) << c.name;
    Destroy(root);
    w.Step();
  }
}

TEST_F(PlayerTest, SphereShowsTheSkinInUseAndRollsWithTheSpeed) {
  GamePref::sInstance().SphereNum(2);
  SceneObject* holder = racer->AddChild("Ball");
  auto* sphere = holder->AddBehaviour<Sphere>();
  sphere->P = p;
  SceneObject* trails = holder->AddChild("Trail");
  for (int i = 0; i < 4; ++i) {
    // Skins and trails are added in the same order, so one index picks the matching pair: skin
    // number 2 shows the third of each.
    sphere->Players.push_back(holder->AddChild("Skin" + std::to_string(i)));
    trails->AddChild(std::to_string(i));
  }
  Cruise(1);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(sphere->Players[i]->ActiveSelf(), i == 2);
    EXPECT_EQ(trails->Child(i)->ActiveSelf(), i == 2);
  }
  w.Step();
  // The ball rolls 2 degrees per unit of speed, so the first race frame at 7.7 gives 15.4 degrees.
  EXPECT_NEAR(Quat::Angle(sphere->Players[2]->LocalRotation(), Quat::Identity()), 2 * 7.7f, 1e-2);
  gk->Gc = GameCondition::GameWin;
  float z = holder->Position().z;
  w.Step();
  // After the win the ball advances by a fixed 5 per frame, whatever the cruising speed of 7.7.
  EXPECT_NEAR(holder->Position().z - z, 5, 1e-4);
}

}  // namespace
}  // namespace racers_test
