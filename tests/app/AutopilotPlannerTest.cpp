// The autopilot's planner on a hand-laid stretch of tube: it steers clear of a piece across the racer's lane,
// keeps its lane when the pieces leave it free, reaches for a pickup it goes for and not for one it lets pass,
// and tells an obstacle 100 to 200 ahead.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/AutopilotPlanner.h"
#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/racers/Player.h"
#include "tests/support/TestWorld.h"

using app::LanePlanner;

namespace {
constexpr float kWall = 27;

struct Stretch {
  testing_support::TestWorld w;
  Player* racer = nullptr;
  engine::SceneObject* pickup = nullptr;

  // Pieces (tag, wall angle in degrees, distance ahead of the racer) on the wall of the tube.
  void Lay(const std::vector<std::tuple<const char*, float, float>>& pieces) {
    w.LoadScene("stretch", [&](engine::Scene& s) {
      engine::SceneObject* p = s.CreateObject("Player");
      p->SetPosition({0, -kWall, 0});
      racer = p->AddBehaviour<Player>();
      racer->SetEnabled(false);  // it only stands there to be read
      int n = 0;
      for (const auto& [tag, angle, z] : pieces) {
        const float a = angle * 3.14159265f / 180.f;
        engine::SceneObject* o = s.CreateObject(std::string(tag) + std::to_string(n++));
        o->SetTag(tag);
        o->SetPosition({kWall * std::sin(a), -kWall * std::cos(a), z});
        o->AddBehaviour<engine::BoxCollider>(engine::Vec3{4, 4, 4});
        if (std::string(tag) == "Jiasu") pickup = o;
      }
    });
  }
  float Lane(LanePlanner& planner, bool goForPickup = false) {
    auto& world = w.E().GetSystem<engine::PhysicsWorld>();
    planner.Reset();
    planner.ReadCourse(w.E().Scenes().Loaded());
    if (pickup) planner.NotePickup(pickup, goForPickup);
    planner.Prepare(world, true);
    return planner.ChooseLane(world, *racer, 0);
  }
};
}  // namespace

TEST(AutopilotPlanner, SteersClearOfPiecesAndKeepsAFreeLane) {
  struct Case {
    const char* what;
    float pieceAngle;
    bool laneMoves;
  };
  for (const Case& c : {Case{"a piece across the racer's lane", 0, true}, Case{"a piece a quarter round", 90, false},
                        Case{"a piece just clear of the margin", 25, false}}) {
    Stretch s;
    s.Lay({{"ZA", c.pieceAngle, 60}});
    LanePlanner planner;
    const float lane = s.Lane(planner);
    if (c.laneMoves) {
      EXPECT_GT(std::fabs(LanePlanner::Wrap(lane - c.pieceAngle)), 9.f) << c.what;
    } else {
      EXPECT_EQ(lane, 0.f) << c.what;
    }
    EXPECT_TRUE(planner.HaveLane());
    EXPECT_EQ(planner.Lane(), lane);
  }
}

TEST(AutopilotPlanner, ReachesForAPickupOnlyWhenItGoesForIt) {
  for (bool goFor : {true, false}) {
    Stretch s;
    s.Lay({{"Jiasu", 40, 60}});
    LanePlanner planner;
    const float lane = s.Lane(planner, goFor);
    if (goFor) {
      EXPECT_NEAR(lane, 40, 5);
    } else {
      EXPECT_EQ(lane, 0.f);
    }
    EXPECT_TRUE(planner.Noted(s.pickup));
  }
}

TEST(AutopilotPlanner, AnObstacleAheadIsOneHundredToTwoHundredAway) {
  for (float z : {60.f, 150.f, 260.f}) {
    Stretch s;
    s.Lay({{"ZA", 0, z}});
    LanePlanner planner;
    planner.ReadCourse(s.w.E().Scenes().Loaded());
    EXPECT_EQ(planner.ObstacleAhead(*s.racer), z == 150.f) << z;
  }
}
