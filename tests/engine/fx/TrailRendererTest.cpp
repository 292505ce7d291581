// Trails: points recorded as the object moves, expiry after `time`, the emitting switch and Clear.
#include <gtest/gtest.h>

#include "engine/fx/TrailRenderer.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

// Drives a trail on a scripted ball and checks which points it holds as frames are stepped. The
// first test moves the ball through a frame hook, so points come from distance, then lets them
// expire and clears them. The second keeps the ball still and uses the global time scale to tell
// frames passing from time passing.
TEST(TrailRenderer, RecordsMovesAndExpiresPointsAfterItsTime) {
  TestWorld w;
  TrailRenderer* tr = nullptr;
  w.LoadScene("trail", [&](Scene& s) {
    tr = s.CreateObject("Ball")->AddBehaviour<TrailRenderer>();
    tr->time = 0.5f;
    tr->minVertexDistance = 0.5f;
  });
  SceneObject* ball = tr->Object();
  int frames = 0;
  // The increment comes first, so frame 1 puts the ball at 0.2 and frame 30 at 6, the head
  // position checked below.
  w.E().AddFrameHook([&] { ball->SetPosition({0, 0, 0.2f * static_cast<float>(++frames)}); });
  w.Step(30);  // moves 0.2 per frame: a point every third frame after the first
  ASSERT_GE(tr->PointCount(), 2u);
  for (size_t i = 1; i < tr->Points().size(); ++i) {
    EXPECT_GE(Vec3::Distance(tr->Points()[i].position, tr->Points()[i - 1].position), 0.5f - 1e-4f);
    EXPECT_GT(tr->Points()[i].time, tr->Points()[i - 1].time);
  }
  double now = Time::TimeSinceStart();
  for (const TrailPoint& p : tr->Points()) EXPECT_LT(now - p.time, 0.5);
  EXPECT_LT(Vec3::Distance(tr->Head(), tr->Points().back().position), 0.5f) << "the head is drawn after the last point";
  EXPECT_NEAR(tr->Head().z, 6.f, 1e-4f);
  EXPECT_LT(tr->AgeFraction(tr->Points().back()), 0.1f);
  EXPECT_GT(tr->AgeFraction(tr->Points().front()), 0.8f);
  EXPECT_FLOAT_EQ(tr->WidthAt(0.5f), 0.5f);

  // Standing still, or not emitting, adds nothing; every point is gone once `time` has passed.
  tr->emitting = false;
  // The hook still moves the ball here, so only the switch keeps new points away.
  w.Step(20);
  EXPECT_GT(tr->PointCount(), 0u);
  w.Step(15);
  EXPECT_EQ(tr->PointCount(), 0u);

  tr->emitting = true;
  w.Step(10);
  EXPECT_GT(tr->PointCount(), 0u);
  tr->Clear();
  EXPECT_EQ(tr->PointCount(), 0u);
}

TEST(TrailRenderer, FrozenAtTimeScaleZero) {
  TestWorld w;
  TrailRenderer* tr = nullptr;
  w.LoadScene("trail", [&](Scene& s) {
    tr = s.CreateObject("Ball")->AddBehaviour<TrailRenderer>();
    tr->time = 0.1f;
  });
  w.Step(1);
  ASSERT_EQ(tr->PointCount(), 1u);
  Time::SetTimeScale(0);
  w.Step(30);
  EXPECT_EQ(tr->PointCount(), 1u);
  Time::SetTimeScale(1);
  w.Step(7);
  EXPECT_EQ(tr->PointCount(), 1u) << "the still object's first point expired and a new one was taken";
  // A count of 1 fits the old point as well; only its age shows it was replaced.
  EXPECT_LT(Time::TimeSinceStart() - tr->Points()[0].time, 0.1);
}
