// The AI racer: cruising with the catch-up bonus, the look-ahead swerve and its relaxing, the surge back to
// 5 and then to cruising, bumps by disposition, and invincibility behind the player.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Layers.h"
#include "engine/ui/Image.h"
#include "game/racers/GameAI.h"
#include "game/racers/Player.h"
#include "tests/game/racers/RaceFixture.h"

using namespace engine;

namespace racers_test {
namespace {

// Place and Wall must agree on this layer: the look-ahead ray tests just the layers in the racer's
// mask and would pass through a wall on another one.
constexpr int kObstacleLayer = 9;

// Sets up a bare player and an AI body 300 units ahead of it, without the real scene. A test calls
// Place to add the GameAI, then steps frames or hands it colliders directly and reads its fields.
// Being ahead matters: behind the player the racer becomes invincible and obstacle contacts no
// longer brake it.
class GameAITest : public RaceFixture {
 protected:
  SceneObject* player = nullptr;
  SceneObject* root = nullptr;
  SceneObject* body = nullptr;
  GameAI* ai = nullptr;

  void SetUp() override {
    RaceFixture::SetUp();
    player = SceneObject::Create("Player");
    player->SetPosition({0, -27, 0});
    player->AddBehaviour<::Player>();
    root = SceneObject::Create("AIRacer");
    body = root->AddChild("AI");
    body->SetPosition({0, -27, 300});
    // The effect child starts hidden, so the surge test can see it switched on and off again.
    body->AddChild("Quicken")->SetActive(false);
  }

  // Level and mask are set before the next step, so the racer's first frame already runs with
  // them.
  GameAI* Place(int level) {
    ai = body->AddBehaviour<GameAI>();
    ai->Level = level;
    ai->LayerMask = Layers::Mask(kObstacleLayer);
    return ai;
  }

  // A wide wall across the tube that the look-ahead ray meets from any side.
  SceneObject* Wall(float z) {
    SceneObject* o = SceneObject::Create("Wall");
    o->SetPosition({0, 0, z});
    o->SetLayer(kObstacleLayer);
    o->AddBehaviour<BoxCollider>(Vec3{200, 200, 4});
    return o;
  }

  float Advance() {
    float z = body->Position().z;
    w.Step();
    return body->Position().z - z;
  }
};

// Level 1 cruises at 7.7 and level 0, in the next test, at 7.5. The bonus is added to the
// movement, so 0.6 gives 8.3 a frame.
TEST_F(GameAITest, CruisesAtItsLevelSpeedPlusTheCatchUpBonus) {
  Place(1);
  EXPECT_NEAR(Advance(), 5.f, 1e-4);  // the first step still moves at the initial 5
  EXPECT_NEAR(ai->MaxMoveSpeed, 7.7f, 1e-4);
  EXPECT_NEAR(Advance(), 7.7f, 1e-3);
  ai->MoveBuff = 0.6f;
  EXPECT_NEAR(Advance(), 8.3f, 1e-3);
}

TEST_F(GameAITest, LevelsSetTheCruiseAndTheBadge) {
  auto badge = body->AddChild("Canvas")->AddChild("Level")->AddBehaviour<Image>();
  Place(0);
  for (int i = 0; i < 3; ++i) ai->Level_sp.push_back(std::make_shared<Sprite>());
  w.Step();
  EXPECT_EQ(badge->sprite, ai->Level_sp[0]);
  EXPECT_NEAR(ai->MaxMoveSpeed, 7.5f, 1e-4);
}

// At level 5 the turn grows by 1 a frame up to 6. When the view clears it relaxes by 2 a frame,
// through 4 and 2 to 0, and just then do the calm disposition and the cleared dodge flag return.
TEST_F(GameAITest, SwerveGrowsWithLevelUpToSixThenRelaxes) {
  Place(5);
  SceneObject* wall = Wall(450);
  w.Step();  // the first sight picks a side
  EXPECT_EQ(ai->Count闪避中, 1);
  EXPECT_EQ(ai->RotaSpeed, 0);
  EXPECT_EQ(ai->Aj, AIJudgement::Mediocrity);
  // Overrides the side that was picked so the turn is positive; side 1 would make it negative.
  ai->Count方向 = 0;
  std::vector<float> seen;
  for (int i = 0; i < 7; ++i) {
    w.Step();
    seen.push_back(ai->RotaSpeed);
  }
  EXPECT_EQ(seen, (std::vector<float>{1, 2, 3, 4, 5, 6, 6}));
  EXPECT_EQ(ai->Aj, AIJudgement::Attack);
  // Takes the wall out of the ray's sight without moving it, so the relaxing starts on the next
  // frame.
  wall->GetBehaviour<BoxCollider>()->SetEnabled(false);
  seen.clear();
  for (int i = 0; i < 3; ++i) {
    w.Step();
    seen.push_back(ai->RotaSpeed);
  }
  EXPECT_EQ(seen, (std::vector<float>{4, 2, 0}));
  EXPECT_EQ(ai->Aj, AIJudgement::Mediocrity);
  EXPECT_EQ(ai->Count闪避中, 0);
}

TEST_F(GameAITest, NegativeSwerveRelaxesByOnePerFrame) {
  Place(5);
  ai->RotaSpeed = -6;
  ai->Aj = AIJudgement::Attack;
  std::vector<float> seen;
  for (int i = 0; i < 6; ++i) {
    w.Step();
    seen.push_back(ai->RotaSpeed);
  }
  EXPECT_EQ(seen, (std::vector<float>{-5, -4, -3, -2, -1, 0}));
  EXPECT_EQ(ai->Aj, AIJudgement::Mediocrity);
}

// The step is 0.2 per level, with level 0 treated as level 1, and reaches 1.0 for the higher level
// tested here. The racers are plain local objects outside any scene, as the dodge method works on
// their fields alone.
TEST_F(GameAITest, SwerveStepByLevel) {
  struct Case {
    int level;
    float step;
  };
  for (Case c : {Case{0, 0.2f}, Case{1, 0.2f}, Case{2, 0.4f}, Case{3, 0.6f}, Case{4, 0.8f}, Case{9, 1.0f}}) {
    GameAI probe;
    probe.Level = c.level;
    probe.Count闪避中 = 1;
    probe.Count方向 = 1;
    probe.OnFront躲避角度();
    EXPECT_FLOAT_EQ(probe.RotaSpeed, -c.step) << "level " << c.level;
    probe.Count方向 = 99;  // no side chosen: nothing changes
    probe.Aj = AIJudgement::Mediocrity;
    probe.OnFront躲避角度();
    EXPECT_FLOAT_EQ(probe.RotaSpeed, -c.step);
    EXPECT_EQ(probe.Aj, AIJudgement::Mediocrity);
  }
}

// The surge climbs to the cruise of 7.7 plus 12, then falls by 0.1 a frame to 5, which takes about
// 147 frames and fits the limit of 300. From 5 the speed returns to 7.7 in a single frame.
TEST_F(GameAITest, SurgeFallsBackToFiveThenJumpsToCruising) {
  Place(1);
  w.Step(2);
  ai->OnTriggerEnter(ColliderOf(Tagged("Jiasu", "Jiasu")));
  EXPECT_EQ(ai->Ac, AICondition::quicken);
  ASSERT_TRUE(w.StepUntil([&] { return ai->Ac == AICondition::revise; }, 100));
  EXPECT_NEAR(ai->MoveSpeed, 19.7f, 1e-3);
  EXPECT_TRUE(body->FindChild("Quicken")->ActiveSelf());
  w.Step();
  EXPECT_NEAR(ai->MoveSpeed, 19.6f, 1e-3);
  ASSERT_TRUE(w.StepUntil([&] { return ai->Ac == AICondition::regular; }, 300));
  EXPECT_FLOAT_EQ(ai->MoveSpeed, 5.f);
  EXPECT_FALSE(body->FindChild("Quicken")->ActiveSelf());
  w.Step();
  EXPECT_NEAR(ai->MoveSpeed, 7.7f, 1e-4);
}

TEST_F(GameAITest, BehindThePlayerObstaclesDoNotBrake) {
  Place(1);
  w.Step();
  Collider* piece = ColliderOf(Tagged("Piece", "ZA"));
  player->SetPosition({0, -27, 500});
  // Invincibility is worked out during a frame, so each move of the player needs a step before the
  // contact is tried.
  w.Step();
  EXPECT_TRUE(ai->iswudi);
  ai->OnTriggerEnter(piece);
  EXPECT_EQ(ai->Ac, AICondition::regular);
  player->SetPosition({0, -27, 0});
  w.Step();
  EXPECT_FALSE(ai->iswudi);
  ai->OnTriggerEnter(piece);
  EXPECT_EQ(ai->Ac, AICondition::impact);
}

// The negative value is raised to 0 in the same frame that switches the racer off.
TEST_F(GameAITest, OutOfHitPointsLeavesTheRace) {
  Place(1);
  w.Step();
  ai->Hp = -2;
  w.Step();
  EXPECT_EQ(ai->Hp, 0);
  EXPECT_FALSE(body->ActiveSelf());
}

// A calm racer ignores a side contact but still trades a push along the course, 10 forward for the
// player and 10 back for itself. When attacking it also turns the player, by 5 for "Left" and -5
// for "Right".
TEST_F(GameAITest, PlayerBumpsDependOnDisposition) {
  Place(1);
  ::Player* p = player->GetBehaviour<::Player>();
  SceneObject* left = Tagged("Left", "P", player);
  SceneObject* down = Tagged("down", "P", player);
  ai->Aj = AIJudgement::Mediocrity;
  ai->OnTriggerEnter(ColliderOf(left));
  EXPECT_EQ(p->HarmRota, 0);
  ai->OnTriggerEnter(ColliderOf(down));
  EXPECT_EQ(p->HarmMove, 10);
  EXPECT_EQ(ai->HarmMove, -10);
  ai->Aj = AIJudgement::Attack;
  ai->OnTriggerEnter(ColliderOf(left));
  EXPECT_EQ(p->HarmRota, 5);
  ai->OnTriggerEnter(ColliderOf(Tagged("Right", "P", player)));
  EXPECT_EQ(p->HarmRota, -5);
}

TEST_F(GameAITest, AttackingRacerPushesOtherAIRacers) {
  Place(1);
  SceneObject* other = SceneObject::Create("Other")->AddChild("AI");
  GameAI* o = other->AddBehaviour<GameAI>();
  SceneObject* right = Tagged("Right", "A", other);
  SceneObject* down = Tagged("down", "A", other);
  // Between AI racers a calm one does not push even on a "down" contact, unlike against the
  // player.
  ai->OnTriggerEnter(ColliderOf(right));  // calm: nobody is pushed
  ai->OnTriggerEnter(ColliderOf(down));
  EXPECT_EQ(o->HarmRota, 0);
  EXPECT_EQ(o->HarmMove, 0);
  ai->Aj = AIJudgement::Attack;
  ai->OnTriggerEnter(ColliderOf(right));
  ai->OnTriggerEnter(ColliderOf(down));
  EXPECT_EQ(o->HarmRota, -5);
  EXPECT_EQ(o->HarmMove, 10);
  EXPECT_EQ(ai->HarmMove, -10);
}

TEST_F(GameAITest, BumpTurnRunsAtThePhysicsRate) {
  Place(1);
  w.Step();
  ai->HarmRota = 5;
  // The turn starts at 5 and loses 0.8 with each physics step, so five steps add up to 17 degrees.
  const float fades[] = {5, 4.2f, 3.4f, 2.6f, 1.8f, 1.0f, 0.2f};
  auto steps = Time::FixedStepCount();
  w.Step(6);  // 0.1 s of frames: about five physics steps
  // Six frames may hold one physics step more or fewer, so the expected sum follows the steps
  // really taken, and the bounds keep it inside the table.
  int n = static_cast<int>(Time::FixedStepCount() - steps);
  ASSERT_GE(n, 4);
  ASSERT_LE(n, 6);
  float sum = 0;
  for (int i = 0; i < n; ++i) sum += fades[i];
  EXPECT_NEAR(body->EulerAngles().z, sum, 1e-2);
}

// The racer keeps its cruise of 7.7 after the player's win, hence the bound of 7, and stands
// completely still in the menu.
TEST_F(GameAITest, KeepsRollingAfterTheFinishButNotInTheMenu) {
  Place(1);
  w.Step();
  gk->Gc = GameCondition::GameWin;
  EXPECT_GT(Advance(), 7.f);
  gk->Gc = GameCondition::main;
  EXPECT_EQ(Advance(), 0);
}

}  // namespace
}  // namespace racers_test
