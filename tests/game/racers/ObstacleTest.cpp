// Obstacles: hit points and bursts for the player and AI racers, the burst colours by skin, pop-up
// distances, per-level colours, the remover, the menu clean-up and the spinner.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshGen.h"
#include "engine/render/Renderer.h"
#include "game/racers/GameAI.h"
#include "game/racers/Player.h"
#include "game/racers/ZA.h"
#include "tests/game/racers/RaceFixture.h"

using namespace engine;

namespace racers_test {
namespace {

// The tolerance covers the rounding of 8-bit colours turned into floats; the skin number just
// labels a failure.
void ExpectColour(Color got, Color want, int skin) {
  EXPECT_NEAR(got.r, want.r, 1e-3) << "skin " << skin;
  EXPECT_NEAR(got.g, want.g, 1e-3) << "skin " << skin;
  EXPECT_NEAR(got.b, want.b, 1e-3) << "skin " << skin;
  EXPECT_NEAR(got.a, want.a, 1e-3) << "skin " << skin;
}

// Builds a player and, on request, obstacles shaped as the game expects them: a root with
// ZACollision and a piece with ZA below it. Most tests call OnTriggerEnter themselves, so a
// contact happens exactly when they want it, and one lets the physics deliver it. The pieces stand
// far ahead so that stepping frames does not bring the player to them by accident.
class ObstacleTest : public RaceFixture {
 protected:
  SceneObject* racer = nullptr;
  Player* p = nullptr;

  void SetUp() override {
    RaceFixture::SetUp();
    GamePref::sInstance().IsMusic(false);
    GamePref::sInstance().IsVibrate(false);
    racer = SceneObject::Create("Player");
    racer->SetPosition({0, -27, 0});
    racer->SetTag("GameP");
    racer->AddBehaviour<CapsuleCollider>(2.f, 6.f, 2);
    p = racer->AddBehaviour<Player>();
    // Separate materials, indices 0 to 10, let the colour test tell by pointer which one a piece
    // was given.
    for (int i = 0; i < 11; ++i) az->ZAColor.push_back(std::make_shared<Material>("ZAColor" + std::to_string(i)));
  }

  // An obstacle root under "ZAPrefab" with one piece; `scaleZ` is the root's z scale.
  SceneObject* Obstacle(float z, float scaleZ = 1, bool popUp = true) {
    // All obstacles share one holder, found by its name and created by the first call.
    SceneObject* holder = Find("ZAPrefab");
    if (!holder) holder = SceneObject::Create("ZAPrefab");
    SceneObject* root = holder->AddChild("Obstacle");
    root->SetPosition({0, 0, z});
    root->SetLocalScale({1, 1, scaleZ});
    root->AddBehaviour<ZACollision>();
    SceneObject* piece = Tagged("Piece", "ZA", root, {0, -27, z});
    piece->AddBehaviour<ZA>();
    piece->AddBehaviour<MeshRenderer>();
    // A piece with the pop-up starts at zero scale, so tests that need it full-sized or with
    // another animator turn this off.
    if (popUp) piece->AddBehaviour<ZAAnimator>();
    return piece;
  }
};

// The player starts with 3 hit points. Each contact uses a new piece, so its burst, or the lack of
// one on the contact that brings the points to 0, can be read from that piece alone.
TEST_F(ObstacleTest, ThreeHitsCrashThePlayerAndTheLastShowsNoBurst) {
  std::vector<ZA*> pieces;
  for (int i = 0; i < 3; ++i) pieces.push_back(Obstacle(2000.f + 500 * i)->GetBehaviour<ZA>());
  w.Step();
  Collider* me = racer->GetBehaviour<Collider>();
  const int hpAfter[] = {2, 1, 0};
  const bool burst[] = {true, true, false};
  for (int i = 0; i < 3; ++i) {
    pieces[i]->OnTriggerEnter(me);
    EXPECT_EQ(p->Hp, hpAfter[i]) << "contact " << i + 1;
    EXPECT_EQ(static_cast<bool>(pieces[i]->zadead), burst[i]) << "contact " << i + 1;
  }
}

TEST_F(ObstacleTest, InvinciblePlayerBreaksTheObstacleWithoutLosingHitPoints) {
  ZA* piece = Obstacle(2000)->GetBehaviour<ZA>();
  w.Step();
  p->iswudi = true;
  // With a single point left, a lost one would show at once as 0.
  p->Hp = 1;
  piece->OnTriggerEnter(racer->GetBehaviour<Collider>());
  EXPECT_EQ(p->Hp, 1);
  ASSERT_TRUE(piece->zadead);
  // The burst belongs where the racer is, not at the piece 2000 units ahead.
  EXPECT_EQ(piece->zadead->Object()->Position(), racer->Position());
}

// Behind the player the racer keeps its 6 points although the piece bursts. Moved ahead, it loses
// one per contact, six on the same piece, and the following frame switches it off.
TEST_F(ObstacleTest, AIRacersLoseHitPointsOnlyAheadOfThePlayer) {
  ZA* piece = Obstacle(2000)->GetBehaviour<ZA>();
  SceneObject* body = SceneObject::Create("AIRacer")->AddChild("AI");
  body->SetTag("GameA");
  body->AddBehaviour<SphereCollider>(2.f);
  GameAI* ai = body->AddBehaviour<GameAI>();
  ai->Count模型 = 15;
  body->SetPosition({0, -27, -100});  // behind the player
  w.Step();
  Collider* c = body->GetBehaviour<Collider>();
  piece->OnTriggerEnter(c);
  EXPECT_EQ(ai->Hp, 6);
  ASSERT_TRUE(piece->zadead);
  // Skin 15 fades from white to black, from full to half opacity.
  const Gradient& g = piece->zadead->colorOverLifetime.color;
  EXPECT_EQ(g.Evaluate(0), (Color{1, 1, 1, 1}));
  EXPECT_EQ(g.Evaluate(1), (Color{0, 0, 0, 0.5f}));
  body->SetPosition({0, -27, 500});
  // The racer has to notice in a frame that it is now ahead, or it would still count as invincible
  // in the contacts below.
  w.Step();
  for (int i = 0; i < 6; ++i) piece->OnTriggerEnter(c);
  EXPECT_EQ(ai->Hp, 0);
  w.Step();
  EXPECT_FALSE(body->ActiveSelf());
}

// A skin's gradient has two colour keys, and its opacity falls from 1 to 0.5 whatever the colours
// are, which is why the alpha of the expected colours is replaced. Skins 24 and -1 lie outside the
// table: the call returns false and must leave the caller's gradient untouched.
TEST_F(ObstacleTest, BurstColoursFollowTheSkinTable) {
  struct Case {
    int skin;
    Color from, to;
  };
  const Case cases[] = {
      {0, Color::RGB8(0, 255, 139), Color::RGB8(255, 0, 255)},
      {7, Color::RGB8(255, 255, 255), Color::RGB8(17, 17, 17)},
      {15, Color::RGB8(255, 255, 255), Color::RGB8(0, 0, 0)},
      {23, Color::RGB8(0, 0, 161), Color::RGB8(255, 0, 0)},
  };
  for (const Case& c : cases) {
    Gradient g;
    ASSERT_TRUE(BurstGradient(c.skin, g));
    EXPECT_EQ(g.ColorKeyCount(), 2);
    ExpectColour(g.Evaluate(0), Color{c.from.r, c.from.g, c.from.b, 1.f}, c.skin);
    ExpectColour(g.Evaluate(1), Color{c.to.r, c.to.g, c.to.b, 0.5f}, c.skin);
  }
  // Outside the table the effect keeps what it had.
  Gradient kept = Gradient::Between(Color::Red(), Color::Blue());
  Gradient before = kept;
  EXPECT_FALSE(BurstGradient(24, kept));
  EXPECT_FALSE(BurstGradient(-1, kept));
  EXPECT_EQ(kept, before);
}

// Just the lengths 10, 30 and 50 have a distance of their own; 20 does not fall between its
// neighbours but gets the same 880 as a length of 1.
TEST_F(ObstacleTest, PopUpDistanceFollowsTheParentsLength) {
  struct Case {
    float scaleZ;
    double dis;
  };
  gk->Gc = GameCondition::Count_down;  // the racer stands where the test puts it
  for (Case c : {Case{10, 980}, Case{30, 1180}, Case{50, 1380}, Case{20, 880}, Case{1, 880}}) {
    const float z = 5000;
    SceneObject* piece = Obstacle(z, c.scaleZ);
    w.Step();
    auto* anim = piece->GetBehaviour<ZAAnimator>();
    EXPECT_EQ(anim->dis, c.dis) << "scale " << c.scaleZ;
    EXPECT_EQ(piece->LocalScale(), Vec3::Zero());
    // One unit outside the distance and then one inside. For length 10 that is 981 and 979 units
    // before the piece, and the pop-up must start between the two.
    racer->SetPosition({0, -27, z - static_cast<float>(c.dis) - 1});
    w.Step();
    EXPECT_EQ(anim->Count动画一次, 0) << "scale " << c.scaleZ;
    racer->SetPosition({0, -27, z - static_cast<float>(c.dis) + 1});
    w.Step();
    EXPECT_EQ(anim->Count动画一次, 1) << "scale " << c.scaleZ;
    w.Step(40);  // 0.5 s grow
    EXPECT_EQ(piece->LocalScale(), Vec3::One());
    Destroy(piece->Parent());
    // Back to the start before the next obstacle is made; left here, the racer would already be
    // within its distance.
    racer->SetPosition({0, -27, 0});
    w.Step();
  }
}

// The root has length 50, which would give the other pop-up 1380, yet this one still waits until
// the racer is within 780.
TEST_F(ObstacleTest, SecondPopUpUsesAFixedDistance) {
  SceneObject* piece = Obstacle(3000, 50, false);
  auto* anim = piece->AddBehaviour<ZAAnimator1>();
  gk->Gc = GameCondition::Count_down;
  w.Step();
  racer->SetPosition({0, -27, 3000 - 781});
  w.Step();
  EXPECT_EQ(anim->Count动画一次, 0);
  racer->SetPosition({0, -27, 3000 - 779});
  w.Step();
  EXPECT_EQ(anim->Count动画一次, 1);
}

// The root checks its pieces' pop-ups with their places remembered: a piece or an obstacle moved after the
// start pops by where it is now, and a piece taken away leaves the others popping.
TEST_F(ObstacleTest, PopUpsFollowPiecesAndObstaclesMovedAfterTheStart) {
  gk->Gc = GameCondition::Count_down;
  for (bool moveRoot : {false, true}) {
    SceneObject* piece = Obstacle(6000);
    SceneObject* other = Tagged("Piece2", "ZA", piece->Parent(), {0, -27, 6000});
    other->AddBehaviour<ZAAnimator>();
    w.Step();
    auto* anim = piece->GetBehaviour<ZAAnimator>();
    if (moveRoot) piece->Parent()->SetPosition({0, 0, 4000});
    else piece->SetPosition({0, -27, 4000});
    Destroy(other);
    w.Step();
    // This is 881 units before the new place but 2881 before the old one. The pop-up two units
    // later can therefore come from the new place alone.
    racer->SetPosition({0, -27, 4000 - 881});
    w.Step();
    EXPECT_EQ(anim->Count动画一次, 0) << moveRoot;
    racer->SetPosition({0, -27, 4000 - 879});
    w.Step();
    EXPECT_EQ(anim->Count动画一次, 1) << moveRoot;
    Destroy(piece->Parent());
    racer->SetPosition({0, -27, 0});
    w.Step();
  }
}

TEST_F(ObstacleTest, ColoursAreSharedUpToLevelNineAndOwnFromLevelTen) {
  for (int level : {9, 10}) {
    GamePref::sInstance().Level(level);
    // The shared colour index is a static, fixed here so the material expected at level 9 is
    // known.
    AQZA::CountZAColor = 4;
    std::vector<SceneObject*> pieces;
    for (int i = 0; i < 12; ++i) pieces.push_back(Obstacle(500.f + i));
    w.Step(2);
    std::set<const Material*> used;
    for (SceneObject* piece : pieces) {
      const Material* m = piece->GetBehaviour<Renderer>()->SharedMaterial().get();
      used.insert(m);
      int own = piece->Parent()->GetBehaviour<ZACollision>()->Count颜色;
      // At level 9 every piece takes the shared index 4; at level 10 each takes the index kept by
      // its own root.
      EXPECT_EQ(m, az->ZAColor[level > 9 ? own : 4].get()) << "level " << level;
    }
    if (level == 9) EXPECT_EQ(used.size(), 1u);
    else EXPECT_GT(used.size(), 1u);
    for (SceneObject* piece : pieces) Destroy(piece->Parent());
    w.Step();
  }
}

TEST_F(ObstacleTest, RemoverAndMenuTakeWholeObstacles) {
  SceneObject* piece = Obstacle(2000);
  SceneObject* root = piece->Parent();
  auto* zc = root->GetBehaviour<ZACollision>();
  w.Step();
  Handle<SceneObject> h(root);
  // The contact comes during a frame, as the physics step delivers it: the obstacle goes at the frame's end.
  bool touched = false;
  // The flag makes the contact happen once, even if the hook runs again.
  int hook = w.E().AddFrameHook([&] {
    if (touched) return;
    touched = true;
    piece->GetBehaviour<ZA>()->OnTriggerEnter(ColliderOf(Tagged("Remover", "ZADead")));
    EXPECT_EQ(zc->Count可碰撞次数, 1);
  });
  w.Step();
  // The hook refers to local variables of this test, so it must not stay registered after them.
  w.E().RemoveFrameHook(hook);
  EXPECT_TRUE(touched);
  EXPECT_FALSE(h);
  SceneObject* other = Obstacle(2500)->Parent();
  Handle<SceneObject> h2(other);
  w.Step();
  // In the menu an obstacle goes without any contact.
  gk->Gc = GameCondition::main;
  w.Step(2);
  EXPECT_FALSE(h2);
}

// The player has to have a physics body for the engine to report the contact. One pass costs one
// point, from 3 to 2, and the piece stays in the scene, so a later entry can cost another.
TEST_F(ObstacleTest, RacersPassThroughAPieceAndPayOnEveryEntry) {
  // Real contacts: the racer runs through the piece in the race.
  racer->AddBehaviour<PhysicsBody>();
  SceneObject* piece = Obstacle(150, 1, false);
  // Speed and limit are set together so the racer runs at full pace from the first frame; 200
  // units then take about 26 frames, and the limit leaves time for the slowdown.
  p->MaxMoveSpeed = p->MoveSpeed = 7.7f;
  ASSERT_TRUE(w.StepUntil([&] { return racer->Position().z > 200; }, 200));
  EXPECT_EQ(p->Hp, 2);
  EXPECT_TRUE(p->Pc == PlayerCondition::impact || p->Pc == PlayerCondition::revise);
  EXPECT_TRUE(piece->Parent()->IsLive());
}

TEST_F(ObstacleTest, SpinnerTurnsOneDegreePerFrameEitherWay) {
  SceneObject* piece = Obstacle(2000, 1, false);
  auto* spin = piece->AddBehaviour<ZARotation>();
  w.Step();
  ASSERT_TRUE(spin->Count随机方向 == 1 || spin->Count随机方向 == 2);
  // The direction is drawn at random, 1 or 2, so it is fixed here to make the sign of the turn
  // known.
  spin->Count随机方向 = 2;
  Quat before = piece->LocalRotation();
  w.Step(10);
  EXPECT_NEAR(Quat::Angle(before, piece->LocalRotation()), 10, 1e-2);
  // The angle above has no sign, so turning the start by -10 degrees about z and finding no
  // difference is what proves the direction.
  EXPECT_NEAR(Quat::Angle(before * Quat::Euler(0, 0, -10), piece->LocalRotation()), 0, 1e-2);
}

}  // namespace
}  // namespace racers_test
