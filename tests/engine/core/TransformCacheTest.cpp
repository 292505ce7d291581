// Cached world placement: every change of an object's own transform, an ancestor's, or its parent shows in the
// world position, rotation, scale and matrix at once, and raises the transform version.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(TransformCache, ChangesAnywhereAboveShowAtOnce) {
  testing_support::TestWorld w;
  SceneObject *a = nullptr, *b = nullptr, *c = nullptr;
  w.LoadScene("t", [&](Scene& s) {
    a = s.CreateObject("A");
    b = a->AddChild("B");
    c = b->AddChild("C");
  });
  b->SetLocalPosition({0, 0, 10});
  c->SetLocalPosition({1, 0, 0});
  ExpectNear(c->Position(), {1, 0, 10});  // read once: cached from here on
  const auto v0 = c->TransformVersion();

  a->SetLocalPosition({0, 5, 0});  // the grandparent moves
  ExpectNear(c->Position(), {1, 5, 10});
  EXPECT_NE(c->TransformVersion(), v0);

  a->SetLocalEulerAngles({0, 0, 90});  // and turns: C's offset turns with it
  Vec3 p = c->Position();
  ExpectNear(p, Vec3{0, 5, 0} + Quat::Euler({0, 0, 90}) * Vec3{1, 0, 10});
  ExpectNear(c->Forward(), Quat::Euler({0, 0, 90}) * Vec3::Forward());

  a->SetLocalScale({2, 2, 2});
  ExpectNear(c->LossyScale(), {2, 2, 2});
  ExpectNear(c->WorldMatrix().MultiplyPoint({0, 0, 0}), c->Position());

  // Re-parenting keeps the world placement and then follows the new parent.
  const Vec3 before = c->Position();
  SceneObject* d = w.E().Scenes().ActiveScene()->CreateObject("D");
  d->SetLocalPosition({100, 0, 0});
  c->SetParent(d, true);
  ExpectNear(c->Position(), before);
  d->SetLocalPosition({200, 0, 0});
  ExpectNear(c->Position(), before + Vec3{100, 0, 0});
  a->SetLocalPosition({0, -50, 0});  // the old parent no longer matters
  ExpectNear(c->Position(), before + Vec3{100, 0, 0});
}

// The rotation and the matrix are cached apart: reading only one of them must not leave the other stale after
// an ancestor moves, in either order.
TEST(TransformCache, RotationAndMatrixStayInStepWhicheverIsReadFirst) {
  testing_support::TestWorld w;
  SceneObject *a = nullptr, *b = nullptr;
  w.LoadScene("t", [&](Scene& s) {
    a = s.CreateObject("A");
    b = a->AddChild("B");
  });
  b->SetLocalPosition({0, 0, 10});
  const Quat turn = Quat::Euler({0, 90, 0});

  (void)b->Rotation();  // the rotation only
  a->SetLocalRotation(turn);
  ExpectNear(b->WorldMatrix().MultiplyPoint({0, 0, 0}), turn * Vec3{0, 0, 10});
  ExpectNear(b->Forward(), turn * Vec3::Forward());

  (void)b->WorldMatrix();  // the matrix only
  a->SetLocalRotation(Quat::Identity());
  ExpectNear(b->Forward(), Vec3::Forward());
  ExpectNear(b->TransformPoint({1, 0, 0}), {1, 0, 10});

  a->SetLocalScale({2, 2, 2});  // the scale goes with the rotation
  ExpectNear(b->LossyScale(), {2, 2, 2});
  ExpectNear(b->Position(), {0, 0, 20});
}

// The version follows every move above the object, also the moves that find it stale already, and re-parenting
// under an object that has not moved in a long while.
TEST(TransformCache, VersionRisesOnEveryMoveAboveEvenWhileStale) {
  testing_support::TestWorld w;
  SceneObject *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  w.LoadScene("t", [&](Scene& s) {
    d = s.CreateObject("D");
    a = s.CreateObject("A");
    b = a->AddChild("B");
    c = b->AddChild("C");
  });
  (void)c->Rotation();
  auto v = c->TransformVersion();
  for (int i = 1; i <= 3; ++i) {  // C is stale after the first: nothing reads it in between
    a->SetLocalPosition({0, static_cast<float>(i), 0});
    EXPECT_GT(c->TransformVersion(), v) << "move " << i;
    v = c->TransformVersion();
  }
  b->SetLocalScale({2, 2, 2});
  EXPECT_GT(c->TransformVersion(), v);
  v = c->TransformVersion();
  c->SetParent(d, true);
  EXPECT_GT(c->TransformVersion(), v);
  ExpectNear(c->Position(), {0, 3, 0});
}

// Turning about a point: the object swings round it and turns with it; a turn of nothing leaves the object,
// under a turned and moved parent, exactly where it was (not a rounding away).
TEST(TransformCache, RotateAroundSwingsAboutThePointAndATurnOfNothingChangesNothing) {
  testing_support::TestWorld w;
  SceneObject *a = nullptr, *b = nullptr;
  w.LoadScene("t", [&](Scene& s) {
    a = s.CreateObject("A");
    b = a->AddChild("B");
  });
  a->SetLocalPosition({3, 1, 7});
  a->SetLocalEulerAngles({0, 0, 33});
  b->SetPosition({0, -27, 50});
  b->RotateAround({0, 0, 0}, {0, 0, 1}, 90);
  ExpectNear(b->Position(), Quat::AngleAxis(90, {0, 0, 1}) * Vec3{0, -27, 50});
  const Vec3 local = b->LocalPosition();
  const Quat turn = b->LocalRotation();
  const auto v = b->TransformVersion();
  b->RotateAround({0, 0, 0}, {0, 0, 1}, 0);
  EXPECT_EQ(b->LocalPosition(), local);
  EXPECT_EQ(b->LocalRotation(), turn);
  EXPECT_EQ(b->TransformVersion(), v);
}

// The child-moved flag: raised by a child's own change (a move, a new parent either way), not by a
// grandchild's or by the parent's own; taken once.
TEST(TransformCache, ChildMovedFlagTellsAParentOfItsChildrenOnly) {
  testing_support::TestWorld w;
  SceneObject *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  w.LoadScene("t", [&](Scene& s) {
    a = s.CreateObject("A");
    b = a->AddChild("B");
    c = b->AddChild("C");
    d = s.CreateObject("D");
  });
  a->TakeChildMoved();
  b->TakeChildMoved();
  d->TakeChildMoved();
  c->SetLocalPosition({1, 0, 0});
  EXPECT_TRUE(b->TakeChildMoved());
  EXPECT_FALSE(b->TakeChildMoved());  // taken
  EXPECT_FALSE(a->TakeChildMoved());  // a grandchild
  b->SetLocalScale({2, 2, 2});
  EXPECT_TRUE(a->TakeChildMoved());
  EXPECT_FALSE(b->TakeChildMoved());  // its own change
  c->SetParent(d, true);
  EXPECT_TRUE(b->TakeChildMoved());  // the one it lost
  EXPECT_TRUE(d->TakeChildMoved());  // the one it gained
}

// Moves and reads in any order over a small tree (repeated moves with nothing read between them, reads deep
// down after moves high up, reads of one branch only, objects moving to other parents): every read agrees with the placement worked out afresh
// from the local transforms.
TEST(TransformCache, AnyMixOfMovesAndReadsAgreesWithAFreshWorkingOut) {
  testing_support::TestWorld w;
  std::vector<SceneObject*> nodes;
  w.LoadScene("t", [&](Scene& s) {
    SceneObject* root = s.CreateObject("Root");
    nodes = {root};
    // Root with two branches, one three deep and one with many leaves (as a racer with its parts).
    SceneObject* a = root->AddChild("A");
    SceneObject* b = a->AddChild("B");
    nodes.push_back(a);
    nodes.push_back(b);
    nodes.push_back(b->AddChild("C"));
    SceneObject* d = root->AddChild("D");
    nodes.push_back(d);
    for (int i = 0; i < 4; ++i) nodes.push_back(d->AddChild("Leaf" + std::to_string(i)));
  });
  auto fresh = [](const SceneObject* o) {
    Mat4 m = Mat4::TRS(o->LocalPosition(), o->LocalRotation(), o->LocalScale());
    for (const SceneObject* p = o->Parent(); p; p = p->Parent())
      m = Mat4::TRS(p->LocalPosition(), p->LocalRotation(), p->LocalScale()) * m;
    return m.MultiplyPoint({0, 0, 0});
  };
  std::uint32_t r = 12345;
  auto next = [&r](std::uint32_t n) {
    r = r * 1664525u + 1013904223u;
    return (r >> 8) % n;
  };
  for (int step = 0; step < 2000; ++step) {
    SceneObject* o = nodes[next(static_cast<std::uint32_t>(nodes.size()))];
    switch (next(5)) {
      case 0: o->SetLocalPosition({float(next(20)) - 10, float(next(20)) - 10, float(next(20))}); break;
      case 1: o->SetLocalEulerAngles({0, float(next(360)), float(next(360))}); break;
      case 2: (void)o->Rotation(); break;  // the turn part alone
      case 3: {  // a new parent, keeping or not keeping the world placement
        SceneObject* p = nodes[next(static_cast<std::uint32_t>(nodes.size()))];
        if (o != nodes[0] && p != o && !p->IsChildOf(o)) o->SetParent(p, next(2) == 0);
        break;
      }
      default: {
        const Vec3 got = o->Position(), want = fresh(o);
        ASSERT_NEAR(got.x, want.x, 1e-3f) << "step " << step << " " << o->Path();
        ASSERT_NEAR(got.y, want.y, 1e-3f) << "step " << step << " " << o->Path();
        ASSERT_NEAR(got.z, want.z, 1e-3f) << "step " << step << " " << o->Path();
      }
    }
  }
}
