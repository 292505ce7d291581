// The hierarchy's version: every change a lookup by name or path depends on raises it, and nothing else does;
// and the lookups by name it keeps.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Engine.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
// Marks its target for destruction in its first update; the object itself goes at the end of the frame.
struct Marker : Behaviour {
  SceneObject* target = nullptr;
  std::uint64_t before = 0, after = 0;
  void Update() override {
    if (!target) return;
    before = SceneObject::HierarchyVersion();
    Destroy(target);
    after = SceneObject::HierarchyVersion();
    target = nullptr;
  }
};
}  // namespace

TEST(HierarchyVersion, RisesOnWhatAPathLookupReadsAndOnNothingElse) {
  testing_support::TestWorld w;
  SceneObject *a = nullptr, *b = nullptr, *c = nullptr;
  w.LoadScene("t", [&](Scene& s) {
    a = s.CreateObject("A");
    b = a->AddChild("B");
    c = a->AddChild("C");
  });
  struct Case {
    const char* what;
    std::function<void()> change;
    bool rises;
  };
  const Case cases[] = {
      {"a rename", [&] { c->SetName("B"); }, true},
      {"a new child", [&] { b->AddChild("D"); }, true},
      {"a new parent", [&] { c->SetParent(b); }, true},
      {"no parent", [&] { c->SetParent(nullptr); }, true},
      {"a new place among siblings", [&] { b->AddChild("E")->SetAsFirstSibling(); }, true},
      {"a destroy", [&] { Destroy(b); }, true},
      {"switching off", [&] { a->SetActive(false); }, true},
      {"switching off again", [&] { a->SetActive(false); }, false},
      {"a move", [&] { a->SetLocalPosition({1, 2, 3}); }, false},
      {"a turn", [&] { a->SetLocalEulerAngles({0, 90, 0}); }, false},
  };
  for (const Case& k : cases) {
    const std::uint64_t before = SceneObject::HierarchyVersion();
    k.change();
    EXPECT_EQ(SceneObject::HierarchyVersion() > before, k.rises) << k.what;
  }
}

TEST(HierarchyVersion, RisesWhenAnObjectIsMarkedForDestructionInAFrame) {
  testing_support::TestWorld w;
  Marker* m = nullptr;
  w.LoadScene("t", [&](Scene& s) {
    SceneObject* a = s.CreateObject("A");
    m = a->AddBehaviour<Marker>();
    m->target = a->AddChild("B");
  });
  w.Step(2);
  EXPECT_GT(m->after, m->before);
}

// Lookups by name are kept between changes: each change that alters the answer shows at once.
TEST(HierarchyVersion, FindByNameFollowsEveryChangeOfItsAnswer) {
  testing_support::TestWorld w;
  SceneObject *a = nullptr, *b = nullptr;
  w.LoadScene("t", [&](Scene& s) {
    a = s.CreateObject("A");
    b = a->AddChild("Target");
  });
  ASSERT_EQ(Find("Target"), b);
  ASSERT_EQ(Find("Target"), b);  // kept
  b->SetActive(false);
  EXPECT_EQ(Find("Target"), nullptr);
  b->SetActive(true);
  SceneObject* earlier = a->AddChild("Target");
  earlier->SetAsFirstSibling();
  EXPECT_EQ(Find("Target"), earlier);
  earlier->SetName("Other");
  EXPECT_EQ(Find("Target"), b);
  Destroy(b);
  EXPECT_EQ(Find("Target"), nullptr);
  w.LoadScene("u", [&](Scene& s) { s.CreateObject("Target"); });
  ASSERT_NE(Find("Target"), nullptr);
  EXPECT_EQ(Find("Target")->Name(), "Target");
  EXPECT_EQ(Find("A"), nullptr);  // the first scene went with the single load
}
