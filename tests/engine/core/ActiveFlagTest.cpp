// The cached active-in-hierarchy flag: whatever changes an object's own flag, an ancestor's, or its place in
// the hierarchy shows at once in the whole subtree, and in which behaviours the frame loop runs.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
class Counter : public Behaviour {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};
}  // namespace

TEST(ActiveFlag, FollowsSetActiveAndReparentingThroughTheSubtree) {
  testing_support::TestWorld w;
  SceneObject *a = nullptr, *b = nullptr, *c = nullptr, *off = nullptr;
  w.LoadScene("t", [&](Scene& s) {
    a = s.CreateObject("A");
    b = a->AddChild("B");
    c = b->AddChild("C");
    off = s.CreateObject("Off");
    off->SetActive(false);
  });
  auto* counter = c->AddBehaviour<Counter>();
  w.Step();
  EXPECT_EQ(counter->updates, 1);

  a->SetActive(false);  // the grandparent
  EXPECT_FALSE(b->ActiveInHierarchy());
  EXPECT_FALSE(c->ActiveInHierarchy());
  EXPECT_FALSE(counter->IsActiveAndEnabled());
  c->SetActive(false);
  a->SetActive(true);  // C stays off by its own flag, B comes back
  EXPECT_TRUE(b->ActiveInHierarchy());
  EXPECT_FALSE(c->ActiveInHierarchy());
  c->SetActive(true);
  EXPECT_TRUE(c->ActiveInHierarchy());

  b->SetParent(off);  // under an inactive root: the moved subtree goes off
  EXPECT_FALSE(b->ActiveInHierarchy());
  EXPECT_FALSE(c->ActiveInHierarchy());
  w.Step();
  EXPECT_EQ(counter->updates, 1);  // no frame under "Off"
  SceneObject* late = b->AddChild("Late");  // a child added under an inactive parent starts inactive
  EXPECT_TRUE(late->ActiveSelf());
  EXPECT_FALSE(late->ActiveInHierarchy());

  b->SetParent(nullptr);  // back to a root of its own
  EXPECT_TRUE(c->ActiveInHierarchy());
  EXPECT_TRUE(late->ActiveInHierarchy());
  off->SetActive(true);
  c->SetParent(off);
  EXPECT_TRUE(c->ActiveInHierarchy());
  w.Step();
  EXPECT_EQ(counter->updates, 2);
}
