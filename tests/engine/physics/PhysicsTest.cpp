// Trigger contacts, bodies, sweeps, ray casts and collider placement in the physics world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Records the names of the objects whose colliders touched this object, and of the objects whose colliders
// of this object's body they met.
class Recorder : public Behaviour {
 public:
  std::vector<std::string> hits;
  std::vector<std::string> hits2D;
  std::vector<std::string> own;
  std::function<void(Collider*)> onEnter;
  void OnTriggerContact(Collider* mine, Collider* other) override {
    own.push_back(mine->Object()->Name());
    Behaviour::OnTriggerContact(mine, other);
  }
  void OnTriggerEnter(Collider* other) override {
    hits.push_back(other->Object()->Name());
    if (onEnter) onEnter(other);
  }
  void OnTriggerEnter2D(Collider2D* other) override { hits2D.push_back(other->Object()->Name()); }
};

// Moves its object by a fixed amount every frame, as the game's racers do.
class Mover : public Behaviour {
 public:
  Vec3 perFrame;
  explicit Mover(Vec3 v) : perFrame(v) {}
  void Update() override { Object()->SetPosition(Object()->Position() + perFrame); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  TestWorld w;
  void SetUp() override { w.LoadScene("s", [](Scene&) {}); }
  static SceneObject* Make(const std::string& name, Vec3 pos) {
    SceneObject* o = SceneObject::Create(name);
    o->SetPosition(pos);
    return o;
  }
  // Runs frames until at least `steps` fixed steps have run.
  void Steps(int steps) {
    auto target = Time::FixedStepCount() + steps;
    while (Time::FixedStepCount() < target) w.Step();
  }
  PhysicsWorld& World() { return w.E().GetSystem<PhysicsWorld>(); }
};

TEST_F(PhysicsTest, FastBallCrossingAThinRotatedBoxTouchesItExactlyOnce) {
  SceneObject* wall = Make("Wall", {0, 0, 222});
  wall->SetEulerAngles({0, 30, 0});
  wall->AddBehaviour<BoxCollider>(Vec3{20, 20, 10});
  auto* wallRec = wall->AddBehaviour<Recorder>();
  SceneObject* ball = Make("Ball", {0, 0, 0});
  ball->AddBehaviour<SphereCollider>(0.5f);
  auto* ballRec = ball->AddBehaviour<Recorder>();
  ball->AddBehaviour<Mover>(Vec3{0, 0, 40});
  w.Step(20);  // ends near z = 800; no placement of the ball ever lies inside the wall
  ASSERT_GT(ball->Position().z, 400.f);
  EXPECT_EQ(ballRec->hits, std::vector<std::string>{"Wall"});
  EXPECT_EQ(wallRec->hits, std::vector<std::string>{"Ball"});
  EXPECT_GT(World().SweepsLastStep(), 0u);
}

TEST_F(PhysicsTest, EnterOncePerOverlapAndAgainAfterSeparating) {
  SceneObject* piece = Make("Piece", {0, 0, 0});
  piece->AddBehaviour<BoxCollider>(Vec3{2, 2, 2});
  auto* rec = piece->AddBehaviour<Recorder>();
  SceneObject* ball = Make("Ball", {0, 0, 10});
  ball->AddBehaviour<CapsuleCollider>(0.5f, 2.f, 2);
  Steps(2);
  EXPECT_TRUE(rec->hits.empty());
  ball->SetPosition({0, 0, 0.5f});
  Steps(5);
  EXPECT_EQ(rec->hits.size(), 1u);  // staying inside gives no new enter
  ball->SetPosition({0, 0.2f, 0.6f});
  Steps(2);
  EXPECT_EQ(rec->hits.size(), 1u);  // moving while still inside neither
  ball->SetPosition({0, 0, 10});
  Steps(2);
  ball->SetPosition({0, 0, 0});
  Steps(2);
  EXPECT_EQ(rec->hits.size(), 2u);
  EXPECT_EQ(World().TouchingPairCount(), 1u);
}

TEST_F(PhysicsTest, DisabledCollidersAndInactiveObjectsGetNoContactsUntilSwitchedBack) {
  SceneObject* piece = Make("Piece", {0, 0, 0});
  piece->AddBehaviour<BoxCollider>(Vec3{2, 2, 2});
  auto* rec = piece->AddBehaviour<Recorder>();
  SceneObject* a = Make("Disabled", {0, 0, 0});
  auto* ca = a->AddBehaviour<SphereCollider>(0.5f);
  ca->SetEnabled(false);
  SceneObject* b = Make("Inactive", {0, 0, 0});
  b->AddBehaviour<SphereCollider>(0.5f);
  b->SetActive(false);
  SceneObject* parent = Make("Parent", {0, 0, 0});
  SceneObject* c = parent->AddChild("UnderInactive");
  c->AddBehaviour<SphereCollider>(0.5f);
  parent->SetActive(false);
  Steps(3);
  EXPECT_TRUE(rec->hits.empty());
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->Object(), piece);  // only the enabled piece is there to hit
  EXPECT_EQ(World().ColliderCount(), 1u);

  // Switched back on while overlapping: a new contact each.
  ca->SetEnabled(true);
  b->SetActive(true);
  parent->SetActive(true);
  Steps(2);
  std::vector<std::string> got = rec->hits;
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"Disabled", "Inactive", "UnderInactive"}));
  // Off and on again while still overlapping: the pair begins again.
  ca->SetEnabled(false);
  Steps(1);
  ca->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(rec->hits.size(), 4u);
}

TEST_F(PhysicsTest, BodyRootReceivesItsChildrenContactsAndNoneFromWithin) {
  SceneObject* racer = Make("Racer", {0, 0, 0});
  racer->AddBehaviour<PhysicsBody>();
  racer->AddBehaviour<SphereCollider>(0.5f);
  auto* racerRec = racer->AddBehaviour<Recorder>();
  SceneObject* left = racer->AddChild("Left");
  left->SetLocalPosition({-3, 0, 0});
  left->AddBehaviour<BoxCollider>(Vec3{6, 1, 1});  // overlaps the racer's own sphere
  auto* leftRec = left->AddBehaviour<Recorder>();
  SceneObject* piece = Make("Piece", {-5, 0, 20});
  piece->AddBehaviour<BoxCollider>(Vec3{1, 1, 1});
  auto* pieceRec = piece->AddBehaviour<Recorder>();
  Steps(3);
  EXPECT_TRUE(racerRec->hits.empty());
  EXPECT_TRUE(leftRec->hits.empty());

  piece->SetPosition({-5, 0, 0});  // touches "Left" only
  Steps(2);
  EXPECT_EQ(leftRec->hits, std::vector<std::string>{"Piece"});
  EXPECT_EQ(racerRec->hits, std::vector<std::string>{"Piece"});
  EXPECT_EQ(pieceRec->hits, std::vector<std::string>{"Left"});
  // Each receiver learns which collider of its own it was: the root hears it as its child's.
  EXPECT_EQ(leftRec->own, std::vector<std::string>{"Left"});
  EXPECT_EQ(racerRec->own, std::vector<std::string>{"Left"});
  EXPECT_EQ(pieceRec->own, std::vector<std::string>{"Piece"});

  // A piece across both colliders of the body reaches the root twice, once through each.
  SceneObject* wide = Make("Wide", {-2, 0, 30});
  wide->AddBehaviour<BoxCollider>(Vec3{4, 1, 1});
  Steps(1);
  wide->SetPosition({-2, 0, 0});
  Steps(2);
  ASSERT_EQ(racerRec->hits.size(), 3u);
  EXPECT_EQ(racerRec->hits[1], "Wide");
  EXPECT_EQ(racerRec->hits[2], "Wide");
  std::vector<std::string> ways(racerRec->own.begin() + 1, racerRec->own.end());
  std::sort(ways.begin(), ways.end());
  EXPECT_EQ(ways, (std::vector<std::string>{"Left", "Racer"}));
  Destroy(wide);
  w.Step();

  // Without the body the two colliders of the racer are just neighbours again.
  Destroy(racer->GetBehaviour<PhysicsBody>());
  w.Step();
  left->SetLocalPosition({-3, 0, 0.1f});
  Steps(2);
  EXPECT_EQ(racerRec->hits, (std::vector<std::string>{"Piece", "Wide", "Wide", "Left"}));
  EXPECT_EQ(racerRec->own.back(), "Racer");
}

// A collider that moves under a body's root becomes part of the body, and leaves it again with a new parent.
TEST_F(PhysicsTest, AColliderTakenIntoABodyAndOutAgainFollowsItsParent) {
  SceneObject* racer = Make("Racer", {0, 0, 0});
  racer->AddBehaviour<PhysicsBody>();
  racer->AddBehaviour<SphereCollider>(1.f);
  auto* racerRec = racer->AddBehaviour<Recorder>();
  SceneObject* stray = Make("Stray", {0, 0, 20});
  stray->AddBehaviour<BoxCollider>(Vec3{1, 1, 1});
  auto* strayRec = stray->AddBehaviour<Recorder>();
  racer->AddBehaviour<Mover>(Vec3{0, 0, 0.01f});  // both keep moving, as racers do
  stray->AddBehaviour<Mover>(Vec3{0, 0, 0.01f});
  Steps(3);
  stray->SetParent(racer);
  stray->SetLocalPosition({0.5f, 0, 0});  // inside the racer's own sphere: no contact within one body
  Steps(3);
  EXPECT_TRUE(racerRec->hits.empty());
  EXPECT_TRUE(strayRec->hits.empty());
  stray->SetLocalPosition({0, 0, 20});  // out of the sphere while still of the body: nothing to report
  Steps(3);
  stray->SetParent(nullptr);
  Steps(3);
  stray->SetPosition(racer->Position());
  Steps(3);
  EXPECT_EQ(racerRec->hits, std::vector<std::string>{"Stray"});
  EXPECT_EQ(strayRec->hits, std::vector<std::string>{"Racer"});
}

TEST_F(PhysicsTest, RayReportsTheNearestHitWithinItsMaskAndLength) {
  const int kObstacle = 9;
  // The caster's own collider holds the origin: a ray never stops at the shape it starts in.
  Make("Self", {0, 0, 0})->AddBehaviour<SphereCollider>(1.f);
  SceneObject* near = Make("Near", {0, 0, 10});
  near->AddBehaviour<BoxCollider>(Vec3{1, 1, 1});
  SceneObject* mid = Make("Mid", {0, 0, 20});
  mid->SetLayer(kObstacle);
  mid->AddBehaviour<SphereCollider>(1.f);
  SceneObject* far = Make("Far", {0, 0, 30});
  far->SetLayer(kObstacle);
  far->AddBehaviour<BoxCollider>(Vec3{1, 1, 1});

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));
  EXPECT_EQ(hit.Object(), near);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);

  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 200.f, Layers::Mask(kObstacle)));
  EXPECT_EQ(hit.Object(), mid);
  EXPECT_NEAR(hit.distance, 19.f, 1e-2f);

  struct Case {
    float maxDistance;
    std::uint32_t mask;
    const char* expected;  // nullptr: no hit
  };
  const Case cases[] = {
      {9.4f, Layers::kEverything, nullptr},   {9.6f, Layers::kEverything, "Near"},
      {18.9f, Layers::Mask(kObstacle), nullptr}, {200.f, Layers::Mask(3), nullptr},
      {200.f, Layers::Mask(0) | Layers::Mask(kObstacle), "Near"}, {0.f, Layers::kEverything, nullptr},
  };
  for (const Case& c : cases) {
    RaycastHit h;
    bool got = Physics::Raycast({0, 0, 0}, {0, 0, 1}, h, c.maxDistance, c.mask);
    SCOPED_TRACE(testing::Message() << "max " << c.maxDistance << " mask " << c.mask);
    EXPECT_EQ(got, c.expected != nullptr);
    if (got && c.expected) {
      EXPECT_EQ(h.Object()->Name(), c.expected);
    }
  }

  auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].Object(), near);
  EXPECT_EQ(all[1].Object(), mid);
  EXPECT_EQ(all[2].Object(), far);

  // The ray sees where objects are now, not where the last step left them.
  near->SetPosition({0, 0, 5});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));  // no direction, no ray
}

// A box query finds the colliders on its layers that reach into the box, wherever they were moved to since
// the last step, and none that lie clear of it.
TEST_F(PhysicsTest, BoxQueryFindsTheCollidersReachingIntoTheBoxOnItsLayers) {
  constexpr int kObstacle = 8;
  auto piece = [](const char* name, float z, int layer) {
    SceneObject* o = Make(name, {0, -27, z});
    o->SetLayer(layer);
    return o->AddBehaviour<BoxCollider>(Vec3{10, 10, 10});
  };
  piece("Inside", 100, kObstacle);
  piece("Edge", 153, kObstacle);  // reaches 148: just into a box ending at 150
  piece("Beyond", 170, kObstacle);
  piece("OtherLayer", 100, 0);
  Collider* moved = piece("Moved", 500, kObstacle);
  w.Step();
  moved->Object()->SetPosition({0, -27, 120});  // no step since: the query places it first
  std::vector<Collider*> found;
  World().OverlapBox({-100, -100, 50}, {100, 100, 150}, Layers::Mask(kObstacle), found);
  std::vector<std::string> names;
  for (Collider* c : found) names.push_back(c->Object()->Name());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Edge", "Inside", "Moved"}));
}

TEST_F(PhysicsTest, ShapesFollowTheWorldRotationAndScale) {
  SceneObject* parent = Make("Parent", {10, 0, 0});
  parent->SetEulerAngles({0, 90, 0});
  parent->SetLocalScale({2, 1, 1});
  SceneObject* child = parent->AddChild("Box");
  child->AddBehaviour<BoxCollider>(Vec3{1, 1, 1}, Vec3{1, 0, 0});
  Vec3 c = child->TransformPoint({1, 0, 0});
  // The parent's x (scaled by 2) now runs along the world z axis.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({c.x - 100, c.y, c.z}, {1, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 100 - 0.5f, 1e-2f);
  EXPECT_NEAR(hit.normal.x, -1.f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({c.x, c.y, c.z - 100}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 100 - 1.f, 1e-2f);

  SceneObject* ball = Make("Ball", {0, 50, 0});
  ball->SetLocalScale({1, -3, 2});
  ball->AddBehaviour<SphereCollider>(0.5f);
  ASSERT_TRUE(Physics::Raycast({0, 50, -100}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 100 - 1.5f, 1e-2f);  // the largest scale axis sets the radius

  SceneObject* cap = Make("Capsule", {0, -50, 0});
  cap->SetLocalScale({1, 1, 2});
  cap->AddBehaviour<CapsuleCollider>(0.5f, 4.f, 2);
  ASSERT_TRUE(Physics::Raycast({0, -50, -100}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 100 - 4.f, 1e-2f);
  ASSERT_TRUE(Physics::Raycast({-100, -50, 0}, {1, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 100 - 0.5f, 1e-2f);
  // Off-centre on a cap: the normal points away from the cap's centre.
  ASSERT_TRUE(Physics::Raycast({0.3f, -50, 100}, {0, 0, -1}, hit));
  EXPECT_NEAR(hit.normal.x, 0.6f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, 0.8f, 1e-3f);

  // Placement also decides contacts: the scaled box reaches z = c.z + 1, not c.z + 0.5.
  SceneObject* probe = Make("Probe", {c.x, c.y, c.z + 0.9f});
  probe->AddBehaviour<SphereCollider>(0.05f);
  auto* rec = probe->AddBehaviour<Recorder>();
  Steps(2);
  EXPECT_EQ(rec->hits, std::vector<std::string>{"Box"});
}

// Movers are paired with each other apart from the pieces at rest: two that close in along any axis, on one
// layer or two, meet exactly once and only each other, however many others move nearby.
TEST_F(PhysicsTest, MoversMeetEachOtherAlongEveryAxisAndAcrossLayers) {
  struct Case {
    Vec3 axis;
    int layerA, layerB;
  };
  const Case cases[] = {{{1, 0, 0}, 0, 0}, {{0, 1, 0}, 0, 5}, {{0, 0, 1}, 5, 2}, {{1, 1, 0}, 3, 3}};
  std::vector<Recorder*> recs;
  for (int i = 0; i < 4; ++i) {
    const Case& c = cases[i];
    const Vec3 base{0, 0, 100.f * static_cast<float>(i)};
    const Vec3 dir = c.axis.Normalized();
    // Each pair closes in by 0.6 a frame, meets near frame 15 and has passed through by frame 30; the pairs
    // lie 100 apart.
    SceneObject* a = Make("A" + std::to_string(i), base - dir * 5.f);
    SceneObject* b = Make("B" + std::to_string(i), base + dir * 5.f);
    a->SetLayer(c.layerA);
    b->SetLayer(c.layerB);
    a->AddBehaviour<SphereCollider>(0.5f);
    b->AddBehaviour<BoxCollider>(Vec3{1, 1, 1});
    a->AddBehaviour<Mover>(dir * 0.3f);
    b->AddBehaviour<Mover>(dir * -0.3f);
    recs.push_back(a->AddBehaviour<Recorder>());
    // A bystander keeps pace beside the pair without ever reaching either.
    const Vec3 aside = c.axis.z != 0 ? Vec3{30, 0, 0} : Vec3{0, 0, 30};
    SceneObject* by = Make("By" + std::to_string(i), base + aside);
    by->AddBehaviour<SphereCollider>(0.5f);
    by->AddBehaviour<Mover>(dir * 0.3f);
  }
  w.Step(30);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(recs[i]->hits, std::vector<std::string>{"B" + std::to_string(i)}) << i;
}

// A sliding collider keeps the turn it was given, and takes a new turn at once, even while it slides on.
TEST_F(PhysicsTest, ASlidingBarTakesEachNewTurnAtOnce) {
  SceneObject* bar = Make("Bar", {0, 0, 0});
  bar->AddBehaviour<BoxCollider>(Vec3{10, 0.2f, 0.2f});
  bar->AddBehaviour<Mover>(Vec3{0, 0, 0.5f});
  // Along x the bar reaches x = 5, and after its quarter turn about z it reaches y = 5 instead.
  SceneObject* sideways = Make("Sideways", {4, 0, 3});
  SceneObject* upward = Make("Upward", {0, 4, 12});
  SceneObject* missed = Make("Missed", {4, 0, 12});
  for (SceneObject* o : {sideways, upward, missed}) o->AddBehaviour<SphereCollider>(0.3f);
  auto* rec = bar->AddBehaviour<Recorder>();
  w.Step(10);  // on past z = 3, sliding without a turn
  EXPECT_EQ(rec->hits, std::vector<std::string>{"Sideways"});
  bar->SetEulerAngles({0, 0, 90});
  w.Step(20);  // on past z = 12, turned
  EXPECT_EQ(rec->hits, (std::vector<std::string>{"Sideways", "Upward"}));
}

TEST_F(PhysicsTest, CollidersDestroyedInsideACallbackAreSkippedSafely) {
  SceneObject* p1 = Make("P1", {0, 0, 50});
  p1->AddBehaviour<BoxCollider>(Vec3{4, 4, 1});
  auto* r1 = p1->AddBehaviour<Recorder>();
  auto* r1b = p1->AddBehaviour<Recorder>();
  SceneObject* p2 = Make("P2", {0, 0, 60});
  p2->AddBehaviour<BoxCollider>(Vec3{4, 4, 1});
  auto* r2 = p2->AddBehaviour<Recorder>();
  SceneObject* ball = Make("Ball", {0, 0, 0});
  ball->AddBehaviour<SphereCollider>(0.5f);
  ball->AddBehaviour<Mover>(Vec3{0, 0, 40});
  // The first piece destroys the ball at once: the second piece and the ball hear nothing more.
  r1->onEnter = [](Collider* other) { DestroyImmediate(other->Object()); };
  w.StepUntil([&] { return !r1->hits.empty(); }, 10);
  EXPECT_EQ(r1->hits.size(), 1u);
  EXPECT_TRUE(r1b->hits.empty());
  EXPECT_TRUE(r2->hits.empty());
  EXPECT_EQ(World().ColliderCount(), 2u);
  w.Step(5);

  // A piece that destroys itself: its other behaviours are not called, and nothing breaks.
  SceneObject* ball2 = Make("Ball2", {0, 0, 0});
  ball2->AddBehaviour<SphereCollider>(0.5f);
  ball2->AddBehaviour<Mover>(Vec3{0, 0, 40});
  std::vector<std::string> ball2Hits;  // kept here: the ball itself is gone by the time we look
  ball2->AddBehaviour<Recorder>()->onEnter = [&](Collider* o) { ball2Hits.push_back(o->Object()->Name()); };
  r1->onEnter = [p1](Collider*) { DestroyImmediate(p1); };
  r2->onEnter = [](Collider* other) { Destroy(other->Object()); };  // deferred: still told this step
  w.Step(5);
  EXPECT_EQ(r2->hits, std::vector<std::string>{"Ball2"});
  EXPECT_EQ(ball2Hits, std::vector<std::string>{"P2"});
  EXPECT_TRUE(Find("P1") == nullptr);
  EXPECT_TRUE(Find("Ball2") == nullptr);
  EXPECT_EQ(World().ColliderCount(), 1u);
}

TEST_F(PhysicsTest, CollidersCreatedInsideACallbackJoinWithoutDisturbingDelivery) {
  SceneObject* p1 = Make("P1", {0, 0, 0});
  p1->AddBehaviour<BoxCollider>(Vec3{2, 2, 2});
  auto* r1 = p1->AddBehaviour<Recorder>();
  SceneObject* p2 = Make("P2", {0, 0, 0.5f});
  p2->AddBehaviour<BoxCollider>(Vec3{2, 2, 2});
  auto* r2 = p2->AddBehaviour<Recorder>();
  // Many new colliders at once, while the same step still has contacts to deliver.
  r1->onEnter = [&](Collider* other) {
    if (other->Object()->Name() != "Ball") return;
    for (int i = 0; i < 200; ++i) Make("Spawn", {0, 0, 0})->AddBehaviour<SphereCollider>(0.5f);
  };
  SceneObject* ball = Make("Ball", {0, 0, 50});
  ball->AddBehaviour<SphereCollider>(0.5f);
  auto* ballRec = ball->AddBehaviour<Recorder>();
  Steps(2);
  ball->SetPosition({0, 0, 0});
  Steps(1);
  EXPECT_EQ(r2->hits, (std::vector<std::string>{"P1", "Ball"}));
  EXPECT_EQ(ballRec->hits, (std::vector<std::string>{"P1", "P2"}));
  Steps(1);  // the new colliders meet what they overlap in the next step
  EXPECT_EQ(std::count(ballRec->hits.begin(), ballRec->hits.end(), "Spawn"), 200);
  EXPECT_EQ(World().ColliderCount(), 203u);
}

TEST_F(PhysicsTest, ACallbackThatThrowsIsLoggedAndTheOtherSideStillHears) {
  testing_support::LogCapture log;
  SceneObject* piece = Make("Piece", {0, 0, 0});
  piece->AddBehaviour<BoxCollider>();
  auto* rec = piece->AddBehaviour<Recorder>();
  rec->onEnter = [](Collider*) { throw std::runtime_error("boom"); };
  SceneObject* ball = Make("Ball", {0, 0, 0});
  ball->AddBehaviour<SphereCollider>();
  auto* ballRec = ball->AddBehaviour<Recorder>();
  auto errors = w.E().ErrorCount();
  Steps(2);
  EXPECT_EQ(w.E().ErrorCount(), errors + 1);
  EXPECT_TRUE(log.Contains("OnTriggerEnter"));
  EXPECT_EQ(ballRec->hits, std::vector<std::string>{"Piece"});
}

TEST_F(PhysicsTest, ShapeChangesTakeEffect) {
  SceneObject* piece = Make("Piece", {0, 0, 3});
  piece->AddBehaviour<BoxCollider>();
  SceneObject* ball = Make("Ball", {0, 0, 0});
  auto* sphere = ball->AddBehaviour<SphereCollider>(0.5f);
  auto* rec = ball->AddBehaviour<Recorder>();
  Steps(2);
  EXPECT_TRUE(rec->hits.empty());
  sphere->SetRadius(3.f);
  Steps(2);
  EXPECT_EQ(rec->hits, std::vector<std::string>{"Piece"});
  testing_support::LogCapture log;
  sphere->SetRadius(-1.f);
  EXPECT_FLOAT_EQ(sphere->Radius(), 1.f);
  EXPECT_TRUE(log.Contains("negative"));
}

TEST_F(PhysicsTest, SpriteBoxesTouchOnlyEachOtherInTheScreenPlane) {
  SceneObject* icon = Make("Icon", {0, 0, 5});
  icon->AddBehaviour<BoxCollider2D>(Vec2{1, 1});
  auto* iconRec = icon->AddBehaviour<Recorder>();
  SceneObject* world3D = Make("Solid", {0, 0, -5});
  world3D->AddBehaviour<BoxCollider>(Vec3{20, 20, 20});
  auto* solidRec = world3D->AddBehaviour<Recorder>();
  // A square turned 45 degrees: its bounding box overlaps the icon's, the square itself does not.
  SceneObject* coin = Make("Coin", {1.2f, 1.2f, -5});
  coin->SetEulerAngles({0, 0, 45});
  coin->AddBehaviour<BoxCollider2D>(Vec2{1, 1});
  auto* coinRec = coin->AddBehaviour<Recorder>();
  Steps(2);
  EXPECT_TRUE(iconRec->hits2D.empty());
  coin->SetPosition({0.8f, 0.8f, -5});
  Steps(2);
  EXPECT_EQ(iconRec->hits2D, std::vector<std::string>{"Coin"});
  EXPECT_EQ(coinRec->hits2D, std::vector<std::string>{"Icon"});
  EXPECT_TRUE(iconRec->hits.empty());
  EXPECT_TRUE(solidRec->hits.empty());
  EXPECT_TRUE(solidRec->hits2D.empty());
}

}  // namespace

// Pairs a little and well inside or outside the touching distance, set far out along the course as a race
// ends up: shapes that clearly touch or keep apart are decided without the narrowphase, those near the edge by
// it, and both must agree with the geometry. The rotated box's face (normal along x = y) faces the probe. The
// capsules (radius 0.5, their balls' centres 1 from the middle) meet with their side or with an end.
TEST_F(PhysicsTest, PairsNearAndFarFromTouchingMeetOnlyWhenTheShapesDo) {
  const float k = 1.f / std::sqrt(2.f);
  struct Case {
    const char* what;
    float gap;  // the distance between the surfaces; below zero they overlap by that much
  };
  const Case cases[] = {{"well apart", 0.35f}, {"just apart", 0.04f}, {"just inside", -0.04f}, {"deep inside", -0.35f}};
  enum Kind {
    kSphereSphere,
    kSphereFace,
    kBoxCornerOnFace,
    kBoxFaceOnFace,
    kCapsuleSideOnSphere,
    kCapsuleEndOnSphere,
    kCapsuleSideOnFace,
    kCapsuleEndOnFace,
  };
  int n = 0;
  for (const Case& c : cases)
    for (int kind = kSphereSphere; kind <= kCapsuleEndOnFace; ++kind) {
      const Vec3 at{0, 0, 20000.f + 50.f * static_cast<float>(n++)};
      SceneObject* a = Make("A", at);
      auto* rec = a->AddBehaviour<Recorder>();
      SceneObject* b = nullptr;
      switch (kind) {
        case kSphereSphere:
          a->AddBehaviour<SphereCollider>(1.f);
          b = Make("B", at + Vec3{1.f + 0.5f + c.gap, 0, 0});
          b->AddBehaviour<SphereCollider>(0.5f);
          break;
        case kSphereFace:  // a unit box turned 45 degrees about z, a sphere off its face along the diagonal
          a->SetEulerAngles({0, 0, 45});
          a->AddBehaviour<BoxCollider>(Vec3{2, 2, 2});
          b = Make("B", at + Vec3{k, k, 0} * (1.f + 0.4f + c.gap));
          b->AddBehaviour<SphereCollider>(0.4f);
          break;
        case kBoxCornerOnFace:  // a small upright box whose corner points at that face
          a->SetEulerAngles({0, 0, 45});
          a->AddBehaviour<BoxCollider>(Vec3{2, 2, 2});
          b = Make("B", at + Vec3{k, k, 0} * (1.f + c.gap) + Vec3{0.2f, 0.2f, 0});
          b->AddBehaviour<BoxCollider>(Vec3{0.4f, 0.4f, 0.4f});
          break;
        case kBoxFaceOnFace:  // a box turned with it, face to face but offset along the face
          a->SetEulerAngles({0, 0, 45});
          a->AddBehaviour<BoxCollider>(Vec3{2, 2, 2});
          b = Make("B", at + Vec3{k, k, 0} * (1.f + 0.5f + c.gap) + Vec3{-k, k, 0} * 0.6f);
          b->SetEulerAngles({0, 0, 45});
          b->AddBehaviour<BoxCollider>(Vec3{1, 1, 1});
          break;
        case kCapsuleSideOnSphere:  // a capsule along z, a sphere off its side
          a->AddBehaviour<CapsuleCollider>(0.5f, 3.f, 2);
          b = Make("B", at + Vec3{0.5f + 0.4f + c.gap, 0, 0.3f});
          b->AddBehaviour<SphereCollider>(0.4f);
          break;
        case kCapsuleEndOnSphere:  // and off its upper end, slantwise
          a->AddBehaviour<CapsuleCollider>(0.5f, 3.f, 2);
          b = Make("B", at + Vec3{0, 0, 1} + Vec3{0.6f, 0, 0.8f} * (0.5f + 0.4f + c.gap));
          b->AddBehaviour<SphereCollider>(0.4f);
          break;
        case kCapsuleSideOnFace:  // lying along the rotated box's face
          a->SetEulerAngles({0, 0, 45});
          a->AddBehaviour<BoxCollider>(Vec3{2, 2, 2});
          b = Make("B", at + Vec3{k, k, 0} * (1.f + 0.5f + c.gap));
          b->AddBehaviour<CapsuleCollider>(0.5f, 3.f, 2);
          break;
        case kCapsuleEndOnFace:  // standing on it, its axis along the face's normal
          a->SetEulerAngles({0, 0, 45});
          a->AddBehaviour<BoxCollider>(Vec3{2, 2, 2});
          b = Make("B", at + Vec3{k, k, 0} * (1.f + 1.f + 0.5f + c.gap));
          b->SetEulerAngles({0, 0, 45});
          b->AddBehaviour<CapsuleCollider>(0.5f, 3.f, 0);
          break;
      }
      Steps(1);
      EXPECT_EQ(!rec->hits.empty(), c.gap < 0) << c.what << ", case " << kind;
      Destroy(a);
      Destroy(b);
      w.Step();
    }
}

// Two pieces sharing a face meet a ray along that face at the very same distance with the same normal. The
// lower slot (in a fresh world, the collider added first) wins, whichever side it stands on and however the
// broadphase tree got shaped: by neighbours added after, by steps that settle the pieces, by a move and back.
TEST(PhysicsTieTest, RayHitsAtTheSameDistanceGoToTheLowerSlotWhateverTheTree) {
  struct Case {
    bool leftFirst;
    int neighbours;
    int steps;
    bool shake;  // the later piece moves away and back before the cast
  };
  int n = 0;
  for (bool leftFirst : {true, false})
    for (int neighbours : {0, 5, 40})
      for (int steps : {0, 3})
        for (bool shake : {false, true}) {
          const Case c{leftFirst, neighbours, steps, shake};
          SCOPED_TRACE(testing::Message() << "case " << n++ << ": " << (c.leftFirst ? "left" : "right")
                                          << " first, " << c.neighbours << " neighbours, " << c.steps
                                          << " steps, shake " << c.shake);
          TestWorld w;
          w.LoadScene("s", [](Scene&) {});
          auto piece = [](const char* name, float x) {
            SceneObject* o = SceneObject::Create(name);
            o->SetPosition({x, 0, 10});
            o->AddBehaviour<BoxCollider>(Vec3{1, 2, 2});
            return o;
          };
          SceneObject* first = piece(c.leftFirst ? "Left" : "Right", c.leftFirst ? -0.5f : 0.5f);
          SceneObject* second = piece(c.leftFirst ? "Right" : "Left", c.leftFirst ? 0.5f : -0.5f);
          for (int i = 0; i < c.neighbours; ++i) {
            SceneObject* o = SceneObject::Create("Neighbour");
            const float fi = static_cast<float>(i);
            o->SetPosition({3.f + static_cast<float>(i % 5), static_cast<float>(i / 5) - 4.f, 4.f + fi});
            o->AddBehaviour<BoxCollider>(Vec3{1, 1, 1});
          }
          w.Step(c.steps);
          if (c.shake) {
            const Vec3 at = second->Position();
            second->SetPosition(at + Vec3{0, 30, 0});
            w.Step();
            second->SetPosition(at);
          }
          RaycastHit hit;
          ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
          EXPECT_EQ(hit.Object(), first);
          EXPECT_EQ(hit.distance, 9.f);
          std::vector<RaycastHit> all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
          ASSERT_EQ(all.size(), 2u);
          EXPECT_EQ(all[0].Object(), first);
          EXPECT_EQ(all[1].Object(), second);
          EXPECT_EQ(all[0].distance, all[1].distance);
          EXPECT_EQ(all[0].normal, all[1].normal);
        }
}

// Rays pick colliders by layer, and the world keeps each layer's colliders apart: an object that changes layer
// (by itself or with its parent) is met at once by rays on its new layer and no longer by rays on the old
// one, whether it just arrived or has rested for many steps, and a step in between changes nothing.
TEST_F(PhysicsTest, RaysFollowACollidersLayerChangeAtOnce) {
  const int kA = 3, kB = 9;
  SceneObject* group = Make("Group", {0, 0, 0});
  SceneObject* piece = group->AddChild("Piece");
  piece->SetLocalPosition({0, 0, 20});
  piece->SetLayer(kA);
  piece->AddBehaviour<BoxCollider>(Vec3{2, 2, 2});
  auto hits = [](int layer) {
    RaycastHit hit;
    return Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f, Layers::Mask(layer));
  };
  for (int rest : {0, 20}) {
    SCOPED_TRACE(testing::Message() << rest << " steps of rest");
    piece->SetLayer(kA);
    Steps(rest);
    EXPECT_TRUE(hits(kA));
    EXPECT_FALSE(hits(kB));
    piece->SetLayer(kB);
    EXPECT_FALSE(hits(kA));
    EXPECT_TRUE(hits(kB));
    Steps(1);
    EXPECT_FALSE(hits(kA));
    EXPECT_TRUE(hits(kB));
    group->SetLayerRecursively(kA);
    EXPECT_TRUE(hits(kA));
    EXPECT_FALSE(hits(kB));
    Steps(rest);
    group->SetLayerRecursively(kB);
    Steps(1);
    EXPECT_FALSE(hits(kA));
    EXPECT_TRUE(hits(kB));
  }
}

// A long course of pieces laid out in order and left to rest, then met by a fast ball that runs through all
// of them, by rays from along the way and by a resting piece that starts to move again: every contact and
// every ray answer is there, however the world has sorted the pieces since.
TEST_F(PhysicsTest, ALongRestingCourseStillMeetsBallsRaysAndPiecesThatMoveAgain) {
  constexpr int kPieces = 120;
  std::vector<SceneObject*> pieces;
  for (int i = 0; i < kPieces; ++i) {
    SceneObject* p = Make("P" + std::to_string(i), {0, 0, 10.f + 10.f * static_cast<float>(i)});
    p->AddBehaviour<BoxCollider>(Vec3{3, 3, 1});
    pieces.push_back(p);
  }
  Steps(30);
  for (int i = 0; i < kPieces; i += 7) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 10.f * static_cast<float>(i) + 5.f}, {0, 0, 1}, hit, 50.f));
    EXPECT_EQ(hit.Object(), pieces[static_cast<size_t>(i)]);
  }
  EXPECT_EQ(Physics::RaycastAll({0, 1, 0}, {0, 0, 1}).size(), static_cast<size_t>(kPieces));

  // Balls at their own speeds, each far more than its width per step: only sweeps see the pieces.
  std::vector<SceneObject*> balls;
  std::vector<Recorder*> recs;
  for (int b = 0; b < 3; ++b) {
    SceneObject* ball = Make("Ball", {static_cast<float>(b - 1), 0, -20});
    ball->AddBehaviour<SphereCollider>(0.4f);
    recs.push_back(ball->AddBehaviour<Recorder>());
    ball->AddBehaviour<Mover>(Vec3{0, 0, 9.f + 2.f * static_cast<float>(b)});
    balls.push_back(ball);
  }
  w.StepUntil([&] { return balls[0]->Position().z > 10.f * kPieces + 20.f; }, 1000);
  for (Recorder* rec : recs) {
    ASSERT_EQ(rec->hits.size(), static_cast<size_t>(kPieces));
    for (int i = 0; i < kPieces; ++i) EXPECT_EQ(rec->hits[static_cast<size_t>(i)], "P" + std::to_string(i));
  }
  for (SceneObject* ball : balls) Destroy(ball);

  SceneObject* stone = Make("Stone", {10, 0, 505});
  stone->AddBehaviour<SphereCollider>(0.5f);
  auto* stoneRec = stone->AddBehaviour<Recorder>();
  Steps(30);
  EXPECT_TRUE(stoneRec->hits.empty());
  pieces[50]->SetPosition({10, 0, 505});  // a piece that rested since the start moves onto the stone
  Steps(2);
  EXPECT_EQ(stoneRec->hits, std::vector<std::string>{"P50"});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({10, 0, 400}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.Object(), pieces[50]);
}

// A piece that came to rest keeps the box of its last move; sent back along that move onto a resting neighbour
// it left, it meets it again.
TEST_F(PhysicsTest, ARestingPieceMovedBackOntoARestingNeighbourMeetsItAgain) {
  SceneObject* ball = Make("Ball", {0, 0, 0});
  ball->AddBehaviour<SphereCollider>(1.f);
  auto* rec = ball->AddBehaviour<Recorder>();
  auto at = [](float gap) { return Vec3{1.f + 0.5f + gap, 0, 0}; };
  SceneObject* box = Make("Box", at(-0.05f));
  box->AddBehaviour<BoxCollider>(Vec3{1, 1, 1});
  Steps(2);
  EXPECT_EQ(rec->hits.size(), 1u);
  box->SetPosition(at(0.05f));
  Steps(20);
  box->SetPosition(at(-0.03f));
  Steps(2);
  EXPECT_EQ(rec->hits, (std::vector<std::string>{"Box", "Box"}));
}
