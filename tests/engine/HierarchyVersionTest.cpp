// The hierarchy's version: every change a lookup by path depends on raises it, and nothing else does.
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
  // Reads the version on both sides of Destroy within one update, so the rise has to come from the
  // marking itself and not from the removal at the end of the frame. Clearing the target makes
  // later updates return early, which keeps both readings and avoids a pointer to an object that
  // is gone.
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
  // The cases run in order on the same three objects, each starting from what the last one left.
  // The destroy of B comes after every case that uses it; those after it touch only A.
  const Case cases[] = {
      {"a rename", [&] { c->SetName("B"); }, true},
      {"a new child", [&] { b->AddChild("D"); }, true},
      {"a new parent", [&] { c->SetParent(b); }, true},
      {"no parent", [&] { c->SetParent(nullptr); }, true},
      {"a new place among siblings", [&] { b->AddChild("E")->SetAsFirstSibling(); }, true},
      {"a destroy", [&] { Destroy(b); }, true},
      {"a move", [&] { a->SetLocalPosition({1, 2, 3}); }, false},
      {"a turn", [&] { a->SetLocalEulerAngles({0, 90, 0}); }, false},
      {"switching off", [&] { a->SetActive(false); }, false},
  };
  for (const Case& k : cases) {
    // Read afresh for each case, since the version is shared and carries over the rises of earlier
    // ones.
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
