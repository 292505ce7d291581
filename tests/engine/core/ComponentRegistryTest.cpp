// Component registries: what each removal order leaves, a component destroyed while listed leaving its list
// (with the owner's hook) even when nothing took it out on the way, and lists and components outliving each other.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/Engine.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
class Part : public Behaviour {
 public:
  int id = 0;
};

std::vector<int> Ids(const ComponentRegistry<Part>& r) {
  std::vector<int> out;
  for (Part* p : r) out.push_back(p ? p->id : -1);
  return out;
}

// A registry of its own: the parts list themselves while enabled, and this one hears of the destroyed ones.
struct PartSystem : System {
  ComponentRegistry<Part> parts{RegistryOrder::Kept};
  std::vector<int> destroyed;
  PartSystem() {
    parts.OnDestroyed([this](Part& p) { destroyed.push_back(p.id); });
  }
};
// Lists itself when it wakes and never takes itself out.
class Sticky : public Part {
 public:
  void Awake() override { Engine::Get().GetSystem<PartSystem>().parts.Add(*this); }
};
}  // namespace

TEST(ComponentRegistry, EachRemovalOrderKeepsEveryPlaceTrue) {
  struct Case {
    RegistryOrder order;
    std::vector<int> afterRemovingOneAndThree;
  };
  const Case cases[] = {{RegistryOrder::Kept, {0, 2, 4}}, {RegistryOrder::Swap, {0, 4, 2}},
                        {RegistryOrder::Holes, {0, -1, 2, -1, 4}}};
  for (const Case& c : cases) {
    std::vector<std::unique_ptr<Part>> parts;
    ComponentRegistry<Part> r(c.order);
    for (int i = 0; i < 5; ++i) {
      parts.push_back(std::make_unique<Part>());
      parts.back()->id = i;
      EXPECT_TRUE(r.Add(*parts.back()));
    }
    EXPECT_FALSE(r.Add(*parts[2]));  // once only
    EXPECT_TRUE(r.Remove(*parts[1]));
    EXPECT_TRUE(r.Remove(*parts[3]));
    EXPECT_FALSE(r.Remove(*parts[3]));
    EXPECT_EQ(Ids(r), c.afterRemovingOneAndThree);
    EXPECT_EQ(r.Count(), 3u);
    // The places recorded in the parts followed the moves: each one left can still be taken out, alone.
    r.Compact();
    EXPECT_TRUE(r.Remove(*parts[4]));
    r.Compact();
    EXPECT_EQ(Ids(r), (std::vector<int>{0, 2}));
    r.Sort([](const Part* a, const Part* b) { return a->id > b->id; });
    EXPECT_EQ(Ids(r), (std::vector<int>{2, 0}));
    EXPECT_TRUE(r.Remove(*parts[2]));
    r.Compact();
    EXPECT_EQ(Ids(r), (std::vector<int>{0}));
    EXPECT_TRUE(r.Contains(*parts[0]));
    EXPECT_FALSE(r.Contains(*parts[2]));
  }
}

TEST(ComponentRegistry, ADestroyedComponentLeavesItsListThroughTheOwnersHook) {
  testing_support::TestWorld w;
  SceneObject* o = nullptr;
  std::vector<Sticky*> made;
  w.LoadScene("t", [&](Scene& s) {
    o = s.CreateObject("O");
    for (int i = 0; i < 3; ++i) {
      made.push_back(o->AddBehaviour<Sticky>());
      made.back()->id = i;
    }
    o->AddBehaviour<Part>()->id = 9;  // not listed: nobody hears of it
  });
  auto& sys = w.E().GetSystem<PartSystem>();
  ASSERT_EQ(sys.parts.size(), 3u);
  Destroy(made[1]);
  w.Step(1);
  EXPECT_EQ(sys.destroyed, std::vector<int>{1});
  EXPECT_EQ(Ids(sys.parts), (std::vector<int>{0, 2}));
  Destroy(o);  // the object with the rest
  w.Step(1);
  EXPECT_EQ(sys.destroyed, (std::vector<int>{1, 0, 2}));
  EXPECT_TRUE(sys.parts.empty());
}

TEST(ComponentRegistry, ListsAndComponentsMayGoInEitherOrder) {
  // A component freed while listed: the list forgets it.
  ComponentRegistry<Part> r;
  auto a = std::make_unique<Part>(), b = std::make_unique<Part>();
  b->id = 1;
  r.Add(*a);
  r.Add(*b);
  a.reset();
  EXPECT_EQ(Ids(r), std::vector<int>{1});
  // A list going first: its members are free to join another.
  {
    ComponentRegistry<Part> first;
    auto c = std::make_unique<Part>();
    {
      ComponentRegistry<Part> gone;
      gone.Add(*c);
    }
    EXPECT_TRUE(first.Add(*c));
    first.Remove(*c);
  }
}
