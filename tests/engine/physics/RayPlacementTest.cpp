// Rays between physics steps see colliders where their objects are now: a collider re-places itself when its
// own object, an ancestor or its parent changed, also with several colliders on one object, after some of
// them leave, after a collider's slot is reused by another object, and when it is placed from a parent that
// carries colliders too.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class Touches : public Behaviour {
 public:
  int enters = 0;
  void OnTriggerEnter(Collider*) override { ++enters; }
};

class RayPlacementTest : public ::testing::Test {
 protected:
  testing_support::TestWorld w;
  void SetUp() override { w.LoadScene("s", [](Scene&) {}); }
  // Distance along +z from the origin to the first collider, or -1 when the ray meets none.
  static float Ahead(Vec3 from = {0, 0, 0}) {
    RaycastHit hit;
    return Physics::Raycast(from, {0, 0, 1}, hit, 1000.f) ? hit.distance : -1.f;
  }
};

TEST_F(RayPlacementTest, RaysFollowMovesOfTheObjectItsAncestorsAndItsParent) {
  SceneObject* root = SceneObject::Create("Root");
  SceneObject* mid = root->AddChild("Mid");
  SceneObject* piece = mid->AddChild("Piece");
  piece->AddBehaviour<BoxCollider>(Vec3{2, 2, 2});
  piece->SetLocalPosition({0, 0, 50});
  EXPECT_NEAR(Ahead(), 49, 1e-3);
  piece->SetLocalPosition({0, 0, 30});  // no step in between: the ray alone must notice
  EXPECT_NEAR(Ahead(), 29, 1e-3);
  root->SetPosition({0, 0, 10});  // the grandparent, while the piece is already stale
  EXPECT_NEAR(Ahead(), 39, 1e-3);
  mid->SetLocalPosition({0, 100, 0});  // moved off the ray's line
  EXPECT_EQ(Ahead(), -1.f);
  SceneObject* other = SceneObject::Create("Other");
  other->SetPosition({0, 0, 200});
  piece->SetParent(other, false);  // a new parent places it anew
  EXPECT_NEAR(Ahead(), 229, 1e-3);
  other->SetPosition({0, 0, 100});
  EXPECT_NEAR(Ahead(), 129, 1e-3);
}

TEST_F(RayPlacementTest, SeveralCollidersOnOneObjectAndReusedSlots) {
  SceneObject* racer = SceneObject::Create("Racer");
  auto* near = racer->AddBehaviour<BoxCollider>(Vec3{2, 2, 2}, Vec3{0, 0, 0});
  auto* far = racer->AddBehaviour<BoxCollider>(Vec3{2, 2, 2}, Vec3{0, 0, 20});
  auto* farther = racer->AddBehaviour<SphereCollider>(1.f, Vec3{0, 0, 40});
  racer->SetPosition({0, 0, 50});
  EXPECT_NEAR(Ahead(), 49, 1e-3);
  near->SetEnabled(false);  // the first on the object's list leaves
  racer->SetPosition({0, 0, 60});
  EXPECT_NEAR(Ahead(), 79, 1e-3);
  EXPECT_NEAR(Ahead({0, 0, 85}), 14, 1e-3);  // past the box: the sphere moved with it too
  far->SetEnabled(false);  // now the middle one
  racer->SetPosition({0, 0, 10});
  EXPECT_NEAR(Ahead(), 49, 1e-3);
  near->SetEnabled(true);  // comes back onto the list
  racer->SetPosition({0, 0, 20});
  EXPECT_NEAR(Ahead(), 19, 1e-3);

  // A collider whose slot is freed and taken by a collider on another object: the old object's moves no
  // longer touch it, the new object's do.
  Destroy(farther);
  Destroy(near);
  w.Step();
  SceneObject* stone = SceneObject::Create("Stone");
  stone->AddBehaviour<SphereCollider>(1.f);
  stone->SetPosition({0, 0, 5});
  racer->SetPosition({0, 0, 300});
  EXPECT_NEAR(Ahead(), 4, 1e-3);
  stone->SetPosition({0, 50, 5});
  EXPECT_EQ(Ahead(), -1.f);
  racer->SetPosition({0, 0, 3});
  EXPECT_EQ(Ahead(), -1.f);  // nothing left on the racer
  far->SetEnabled(true);
  EXPECT_NEAR(Ahead(), 22, 1e-3);
}

// A collider that a ray already re-placed still counts as moved in the next step, and meets what it moved onto.
TEST_F(RayPlacementTest, AColliderPlacedByARayStillMovesInTheNextStep) {
  SceneObject* a = SceneObject::Create("A");
  a->AddBehaviour<BoxCollider>(Vec3{2, 2, 2});
  auto* heard = a->AddBehaviour<Touches>();
  SceneObject* b = SceneObject::Create("B");
  b->AddBehaviour<BoxCollider>(Vec3{2, 2, 2});
  b->SetPosition({0, 0, 50});
  w.Step(3);
  EXPECT_EQ(heard->enters, 0);
  a->SetPosition({0, 0, 49.5f});
  EXPECT_NEAR(Ahead({0, 0, 40}), 8.5, 1e-3);  // the ray places A: it is no longer queued
  w.Step(3);
  EXPECT_EQ(heard->enters, 1);
  w.Step(3);  // resting together: no second contact
  EXPECT_EQ(heard->enters, 1);
}

}  // namespace

namespace {

// A collider on a child of an object with colliders of its own (a racer's bump box) is placed from its parent:
// it must follow every kind of move, also once the parent's collider goes, the child changes parents, or a
// collider sits one level further down. Each move is checked by a ray, with and without a step in between.
TEST_F(RayPlacementTest, AChildsColliderFollowsItsCollidingParentThroughEveryKindOfMove) {
  for (bool stepBetween : {false, true}) {
    SCOPED_TRACE(stepBetween ? "with steps" : "rays only");
    SceneObject* racer = SceneObject::Create("Racer");
    auto* ball = racer->AddBehaviour<SphereCollider>(1.f, Vec3{0, 50, 0});  // off the ray's line
    SceneObject* bump = racer->AddChild("Bump");
    bump->AddBehaviour<BoxCollider>(Vec3{2, 2, 2});
    bump->SetLocalPosition({0, 0, 10});
    SceneObject* tip = bump->AddChild("Tip");
    tip->AddBehaviour<BoxCollider>(Vec3{2, 2, 2});
    tip->SetLocalPosition({0, 0, 100});
    auto step = [&] {
      if (stepBetween) w.Step();
    };
    {
      // Alone under its parent (nothing else reads the child's placement), the parent's collider going.
      SceneObject* kart = SceneObject::Create("Kart");
      auto* body = kart->AddBehaviour<SphereCollider>(1.f, Vec3{0, 50, 0});
      SceneObject* nose = kart->AddChild("Nose");
      nose->AddBehaviour<BoxCollider>(Vec3{2, 2, 2});
      kart->SetPosition({0, 0, 700});
      EXPECT_NEAR(Ahead({0, 0, 600}), 99, 1e-3);
      step();
      kart->SetPosition({0, 0, 650});
      EXPECT_NEAR(Ahead({0, 0, 600}), 49, 1e-3);
      body->SetEnabled(false);
      step();
      kart->SetPosition({0, 0, 620});
      EXPECT_NEAR(Ahead({0, 0, 600}), 19, 1e-3);
      step();
      kart->SetPosition({0, 0, 610});
      EXPECT_NEAR(Ahead({0, 0, 600}), 9, 1e-3);
      Destroy(kart);
      w.Step();
    }
    racer->SetPosition({0, 0, 40});
    EXPECT_NEAR(Ahead(), 49, 1e-3);
    EXPECT_NEAR(Ahead({0, 0, 60}), 89, 1e-3);  // the grandchild, past the child
    step();
    racer->SetPosition({0, 0, 20});  // the parent moves
    EXPECT_NEAR(Ahead(), 29, 1e-3);
    EXPECT_NEAR(Ahead({0, 0, 40}), 89, 1e-3);
    step();
    racer->SetEulerAngles({0, 180, 0});  // the parent turns: the child swings behind it
    EXPECT_NEAR(Ahead({0, 0, -200}), 109, 1e-3);  // the grandchild, now at z = -90
    EXPECT_NEAR(Ahead({0, 0, -50}), 59, 1e-3);    // the child, at z = 10
    racer->SetEulerAngles({0, 0, 0});
    step();
    bump->SetLocalPosition({0, 0, 30});  // the child's own move
    EXPECT_NEAR(Ahead(), 49, 1e-3);
    step();
    ball->SetEnabled(false);  // the parent's collider goes: the child still follows the parent
    racer->SetPosition({0, 0, 60});
    EXPECT_NEAR(Ahead(), 89, 1e-3);
    step();
    ball->SetEnabled(true);
    racer->SetPosition({0, 0, 0});
    EXPECT_NEAR(Ahead(), 29, 1e-3);
    step();
    SceneObject* other = SceneObject::Create("Other");
    other->AddBehaviour<SphereCollider>(1.f, Vec3{0, 50, 0});
    other->SetPosition({0, 0, 300});
    bump->SetParent(other, false);  // the child changes parents
    racer->SetPosition({0, 0, 500});
    EXPECT_NEAR(Ahead(), 329, 1e-3);
    step();
    other->SetPosition({0, 0, 200});
    EXPECT_NEAR(Ahead(), 229, 1e-3);
    Destroy(racer);
    Destroy(other);
    w.Step();
  }
}

}  // namespace
