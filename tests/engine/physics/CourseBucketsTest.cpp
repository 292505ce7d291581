// The course buckets against a plain look at every box: box queries and rays near bucket boundaries, boxes
// spanning buckets or too long for them, queries at and past the course's ends, boxes taken out and filed
// again elsewhere, and the physics world answering from them once its pieces settle.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CourseBuckets.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

constexpr float kLength = 10.f;  // bucket length along z

shapes::Aabb Box(float z0, float z1, float x0 = -1, float x1 = 1) { return {{x0, -1, z0}, {x1, 1, z1}}; }

// The buckets and the same boxes in a plain list, to ask both the same thing.
struct Field {
  CourseBuckets buckets;
  std::map<int, std::pair<shapes::Aabb, std::uint32_t>> boxes;
  std::map<int, CourseBuckets::Filing> filings;
  Field() { buckets.Layout(2, kLength); }
  void File(int slot, const shapes::Aabb& b, std::uint32_t layers = 1) {
    boxes[slot] = {b, layers};
    filings[slot] = buckets.File(slot, layers, b);
  }
  void Unfile(int slot) {
    buckets.Unfile(slot, filings[slot]);
    boxes.erase(slot);
  }
  std::vector<int> Overlap(const shapes::Aabb& q, std::uint32_t mask = ~0u) const {
    std::vector<int> got;
    buckets.Overlap(q, mask, [&](int s, const shapes::Aabb&) { got.push_back(s); });
    std::sort(got.begin(), got.end());
    return got;
  }
  std::vector<int> OverlapByHand(const shapes::Aabb& q, std::uint32_t mask = ~0u) const {
    std::vector<int> want;
    for (const auto& [s, b] : boxes)
      if ((b.second & mask) && shapes::Overlaps(b.first, q)) want.push_back(s);
    return want;
  }
  std::vector<int> Ray(Vec3 o, Vec3 d, float reach) const {
    std::vector<int> got;
    buckets.Ray(o, d, Inverse(d), reach, ~0u, [&](int s) { got.push_back(s); });
    std::sort(got.begin(), got.end());
    return got;
  }
  std::vector<int> RayByHand(Vec3 o, Vec3 d, float reach) const {
    std::vector<int> want;
    for (const auto& [s, b] : boxes)
      if (shapes::RayMeetsBox(o, Inverse(d), b.first.lo, b.first.hi, reach)) want.push_back(s);
    return want;
  }
  static Vec3 Inverse(Vec3 d) {
    auto inv = [](float v) { return v == 0 ? 1e18f : 1.f / v; };
    return {inv(d.x), inv(d.y), inv(d.z)};
  }
};

// A course of pieces laid on and around bucket boundaries: one ending exactly on a boundary, one starting on it,
// one spanning three buckets, one too long for the buckets, one before the origin, one at the far end.
void LayCourse(Field& f) {
  f.File(1, Box(0, 10));       // ends on the boundary at 10
  f.File(2, Box(10, 12));      // starts on it
  f.File(3, Box(15, 38));      // buckets 1, 2 and 3
  f.File(4, Box(-5, 2000));    // longer than the buckets take: on the wide list
  f.File(5, Box(-25, -21));    // behind the origin
  f.File(6, Box(99, 100));     // the far end of the course
  f.File(7, Box(40, 41, 5, 6));  // off to the side
  f.File(8, Box(55, 56), 2);   // another layer
}

TEST(CourseBucketsTest, BoxQueriesFindWhatALookAtEveryBoxFinds) {
  Field f;
  LayCourse(f);
  struct Case {
    const char* what;
    shapes::Aabb q;
    std::uint32_t mask;
  };
  const Case cases[] = {
      {"touching the boundary from below", Box(9.99f, 9.995f), ~0u},
      {"exactly on the boundary", Box(10, 10), ~0u},
      {"just past the boundary", Box(10.01f, 10.02f), ~0u},
      {"inside the middle bucket of a spanning piece", Box(25, 26), ~0u},
      {"across the whole course", Box(-100, 200), ~0u},
      {"before the course's first bucket", Box(-60, -40), ~0u},
      {"at the first piece's near end", Box(-25, -25), ~0u},
      {"past the course's far end", Box(150, 160), ~0u},
      {"at the far end", Box(100, 130), ~0u},
      {"beside a piece along the axis but not across it", Box(40, 41, -3, -2), ~0u},
      {"one layer only", Box(0, 100), 2u},
      {"no layer", Box(0, 100), 0u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(f.Overlap(c.q, c.mask), f.OverlapByHand(c.q, c.mask));
  }
  // Each piece once, however many buckets it lies in.
  EXPECT_EQ(f.Overlap(Box(-100, 3000, -10, 10)), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(CourseBucketsTest, RaysMeetWhatALookAtEveryBoxMeets) {
  Field f;
  LayCourse(f);
  struct Case {
    const char* what;
    Vec3 o, d;
    float reach;
  };
  const Case cases[] = {
      {"ahead from the origin", {0, 0, 0.5f}, {0, 0, 1}, 200},
      {"ahead, ending on a boundary", {0, 0, 0.5f}, {0, 0, 1}, 9.5f},
      {"ahead, ending just short of a piece", {0, 0, 11}, {0, 0, 1}, 3.99f},
      {"from inside a spanning piece", {0, 0, 30}, {0, 0, 1}, 5},
      {"backwards along the course", {0, 0, 60}, {0, 0, -1}, 70},
      {"backwards from past the far end", {0, 0, 500}, {0, 0, -1}, 450},
      {"ahead from past the far end", {0, 0, 500}, {0, 0, 1}, 100},
      {"ahead from before the first bucket", {0, 0, -90}, {0, 0, 1}, 80},
      {"across the axis, in one bucket", {-10, 0, 40.5f}, {1, 0, 0}, 30},
      {"slanting across buckets", {-20, 0, 5}, {0.6f, 0, 0.8f}, 60},
      {"endless, as a ray without a reach", {0, 0, -30}, {0, 0, 1}, 1e6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(f.Ray(c.o, c.d, c.reach), f.RayByHand(c.o, c.d, c.reach));
  }
}

TEST(CourseBucketsTest, ARayCutShortMidWalkStopsAtItsNewReach) {
  Field f;
  for (int i = 0; i < 10; ++i) f.File(i, Box(20.f * static_cast<float>(i) + 5, 20.f * static_cast<float>(i) + 6));
  float reach = 500;
  std::vector<int> seen;
  f.buckets.Ray({0, 0, 0}, {0, 0, 1}, Field::Inverse({0, 0, 1}), reach, ~0u, [&](int s) {
    seen.push_back(s);
    reach = 30;  // as a nearest-hit ray cuts itself at its first hit
  });
  // The pieces from 45 on lie past the new reach.
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
}

TEST(CourseBucketsTest, APieceTakenOutAndFiledElsewhereIsFoundOnlyWhereItIsNow) {
  Field f;
  LayCourse(f);
  f.Unfile(3);
  f.File(3, Box(71, 74));  // from three buckets to one far along
  f.Unfile(5);
  f.File(5, Box(-300, -290));  // further back than the buckets reached: they grow to take it
  f.Unfile(4);
  for (const shapes::Aabb& q : {Box(15, 38), Box(70, 75), Box(-310, -280), Box(-100, 3000)})
    EXPECT_EQ(f.Overlap(q), f.OverlapByHand(q));
  EXPECT_EQ(f.Ray({0, 0, 60}, {0, 0, 1}, 20), (std::vector<int>{3}));
  EXPECT_EQ(f.Ray({0, 0, -200}, {0, 0, -1}, 200), (std::vector<int>{5}));
  // Emptied out, the buckets answer nothing.
  for (int s : {1, 2, 3, 5, 6, 7, 8}) f.Unfile(s);
  EXPECT_TRUE(f.buckets.Empty());
  EXPECT_TRUE(f.Overlap(Box(-1000, 1000)).empty());
}

// The world keeps its settled pieces in the buckets: rays and box queries find a piece that moved to another
// bucket and settled there (a ray no longer meets it where it was), whatever the buckets' layout.
TEST(CourseBucketsTest, TheWorldFindsASettledPieceThatMovedToAnotherBucket) {
  for (float length : {4.f, 16.f, 1000.f}) {
    SCOPED_TRACE(std::to_string(length));
    testing_support::TestWorld w;
    w.LoadScene("s", [](Scene&) {});
    PhysicsWorld& world = w.E().GetSystem<PhysicsWorld>();
    world.SetCourseAxis(2, length);
    SceneObject* piece = SceneObject::Create("Piece");
    piece->SetPosition({0, 0, 30});
    piece->AddBehaviour<BoxCollider>(Vec3{4, 4, 2});
    SceneObject* wall = SceneObject::Create("Wall");
    wall->SetPosition({0, 0, 500});
    wall->AddBehaviour<BoxCollider>(Vec3{4, 4, 900});  // spans most of the course
    w.Step(30);  // both settle
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit, 200, Layers::kEverything));
    EXPECT_EQ(hit.Object(), piece);
    piece->SetPosition({0, 0, -40});  // behind the ray's origin now
    w.Step(30);
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit, 200, Layers::kEverything));
    EXPECT_EQ(hit.Object(), wall);
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, -1}, hit, 200, Layers::kEverything));
    EXPECT_EQ(hit.Object(), piece);
    std::vector<Collider*> found;
    world.OverlapBox({-5, -5, -45}, {5, 5, -35}, Layers::kEverything, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->Object(), piece);
    // A new layout files the settled pieces anew.
    world.SetCourseAxis(0, 8);
    world.OverlapBox({-5, -5, -45}, {5, 5, 900}, Layers::kEverything, found);
    EXPECT_EQ(found.size(), 2u);
  }
}

}  // namespace
