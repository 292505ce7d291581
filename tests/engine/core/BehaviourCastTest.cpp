// Behaviour lookups by type give what a dynamic_cast gives: base classes find derived behaviours, side
// interfaces are found, unrelated types are not, and many types (more than the remembered answers) stay right.
#include <gtest/gtest.h>

#include <utility>

#include "engine/Engine.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
class Shape : public Behaviour {};
class Round : public Shape {};
class Other : public Behaviour {};
struct Clickable {
  virtual ~Clickable() = default;
  int clicks = 0;
};
class Knob : public Round, public Clickable {};
template <int N>
class Kind : public Behaviour {};

template <int... N>
void AddKinds(SceneObject* o, std::integer_sequence<int, N...>) {
  (o->AddBehaviour<Kind<N>>(), ...);
}
template <int... N>
int FoundKinds(SceneObject* o, std::integer_sequence<int, N...>) {
  return ((o->GetBehaviour<Kind<N>>() == nullptr ? 0 : 1) + ...);
}
}  // namespace

TEST(BehaviourCast, LookupsByTypeMatchTheClassGraph) {
  testing_support::TestWorld w;
  SceneObject *knobs = nullptr, *kinds = nullptr, *few = nullptr;
  w.LoadScene("t", [&](Scene& s) {
    knobs = s.CreateObject("Knobs");
    kinds = s.CreateObject("Kinds");
    few = s.CreateObject("Few");
  });
  Knob* knob = knobs->AddBehaviour<Knob>();
  for (int round = 0; round < 2; ++round) {  // the second round answers from what the first remembered
    EXPECT_EQ(knobs->GetBehaviour<Shape>(), static_cast<Shape*>(knob));
    EXPECT_EQ(knobs->GetBehaviour<Round>(), static_cast<Round*>(knob));
    EXPECT_EQ(knobs->GetBehaviour<Knob>(), knob);
    EXPECT_EQ(knobs->GetBehaviour<Clickable>(), static_cast<Clickable*>(knob));
    EXPECT_EQ(knobs->GetBehaviour<Other>(), nullptr);
  }
  Shape* plain = few->AddBehaviour<Shape>();
  EXPECT_EQ(few->GetBehaviour<Round>(), nullptr);  // a base is not one of its derived classes
  EXPECT_EQ(few->GetBehaviour<Shape>(), plain);

  using Many = std::make_integer_sequence<int, 150>;
  AddKinds(kinds, std::make_integer_sequence<int, 75>{});
  for (int round = 0; round < 3; ++round) EXPECT_EQ(FoundKinds(kinds, Many{}), 75);
  EXPECT_EQ(kinds->GetBehaviour<Shape>(), nullptr);
}
