// Tweens driven by the frame loop at 1/60 s frames: eased yoyo values at known frames, delays and loop
// counts, shakes that return to their start, kills, destroyed targets, the time scale and recycling.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/anim/Tween.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.LoadScene("s", [](Scene& s) {
      s.CreateObject("A");
      s.CreateObject("B");
      s.CreateObject("Label")->AddBehaviour<anim_test::TintProbe>();
      s.CreateObject("Rect")->AddBehaviour<anim_test::AnchorProbe>();
    });
    a = Find("A");
    b = Find("B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
  }
  TestWorld w;
  SceneObject* a = nullptr;
  SceneObject* b = nullptr;
};
}  // namespace

TEST_F(TweenTest, InOutQuadYoyoScaleAtKnownFrames) {
  // The results-row highlight: to 1.1 times unit scale over 1 s, yoyo for ever, in-out quadratic.
  Tweens::Scale(a, 1.1f, 1.f)->SetLoops(-1, LoopType::Yoyo)->SetEase(Ease::InOutQuad);
  const struct {
    int frame;
    float scale;
  } kExpect[] = {{15, 1.0125f}, {30, 1.05f},  {45, 1.0875f}, {59, 1.0999444f}, {75, 1.0875f},
                 {90, 1.05f},   {105, 1.0125f}, {135, 1.0125f}, {150, 1.05f}};
  int at = 0;
  for (const auto& e : kExpect) {
    w.Step(e.frame - at);
    at = e.frame;
    SCOPED_TRACE(e.frame);
    EXPECT_NEAR(a->LocalScale().x, e.scale, 1e-5f);
    EXPECT_FLOAT_EQ(a->LocalScale().x, a->LocalScale().y);
    EXPECT_FLOAT_EQ(a->LocalScale().x, a->LocalScale().z);
  }
  EXPECT_TRUE(Tweens::IsTweening(a));
}

TEST_F(TweenTest, DelayLoopCountAndCompletion) {
  int done = 0;
  Tween* t = Tweens::LocalMoveX(a, 1.f, 0.5f)
                 ->SetEase(Ease::Linear)
                 ->SetDelay(0.25f)
                 ->SetLoops(2, LoopType::Restart)
                 ->OnComplete([&] { ++done; });
  TweenId id = t->Id();
  w.Step(12);  // 0.2 s: still waiting
  EXPECT_FLOAT_EQ(a->LocalPosition().x, 0.f);
  w.Step(12);  // 0.4 s: 0.15 s into the first pass
  EXPECT_NEAR(a->LocalPosition().x, 0.3f, 1e-4f);
  w.Step(24);  // 0.8 s: 0.05 s into the second pass, restarted from 0
  EXPECT_NEAR(a->LocalPosition().x, 0.1f, 1e-4f);
  w.Step(26);  // 1.2333 s: nearly done
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(Tweens::IsActive(id));
  w.Step(2);  // past 1.25 s
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(a->LocalPosition().x, 1.f);
  EXPECT_FALSE(Tweens::IsActive(id));
  w.Step(60);
  EXPECT_EQ(done, 1);
  // Only x was driven.
  EXPECT_FLOAT_EQ(a->LocalPosition().y, 0.f);
}

TEST_F(TweenTest, YoyoWithEvenCountEndsWhereItBeganAndOddAtTarget) {
  b->SetLocalScale({2, 2, 2});
  Tweens::Scale(a, 3.f, 0.25f)->SetLoops(2, LoopType::Yoyo);
  Tweens::Scale(b, 3.f, 0.25f)->SetLoops(3, LoopType::Yoyo);
  w.Step(60);
  EXPECT_EQ(a->LocalScale(), Vec3(1, 1, 1));
  EXPECT_EQ(b->LocalScale(), Vec3(3, 3, 3));
  EXPECT_FALSE(Tweens::IsTweening(a));
  EXPECT_FALSE(Tweens::IsTweening(b));
}

TEST_F(TweenTest, FromValueAndIncrementalLoops) {
  // Pop-up: local scale from zero to its size over 0.5 s.
  Tweens::Scale(a, 2.f, 0.5f)->From(0.f)->SetEase(Ease::InOutExpo);
  w.Step(1);
  EXPECT_LT(a->LocalScale().x, 0.01f);
  w.Step(30);
  EXPECT_EQ(a->LocalScale(), Vec3(2, 2, 2));
  Tweens::MoveY(b, 1.f, 0.5f)->SetEase(Ease::Linear)->SetLoops(3, LoopType::Incremental);
  w.Step(120);
  EXPECT_FLOAT_EQ(b->Position().y, 3.f);
}

TEST_F(TweenTest, RotateTakesTheShortWayAndFadeReachesTheWidgetColour) {
  a->SetEulerAngles({0, 350, 0});
  Tweens::Rotate(a, {0, 10, 0}, 0.5f)->SetEase(Ease::Linear);
  w.Step(15);
  EXPECT_NEAR(mathf::DeltaAngle(a->EulerAngles().y, 0.f), 0.f, 0.05f);  // through 0, not back through 180
  w.Step(20);
  EXPECT_NEAR(a->EulerAngles().y, 10.f, 1e-3f);

  SceneObject* label = Find("Label");
  auto* tint = label->GetBehaviour<anim_test::TintProbe>();
  tint->colour = Color(1, 0, 0, 1);
  Tweens::Fade(label, 0.f, 1.f)->SetEase(Ease::Linear);
  SceneObject* rect = Find("Rect");
  Tweens::AnchorPos(rect, {100, -50}, 1.f)->SetEase(Ease::Linear);
  w.Step(30);
  EXPECT_NEAR(tint->colour.a, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(tint->colour.r, 1.f);
  EXPECT_NEAR(rect->GetBehaviour<anim_test::AnchorProbe>()->pos.x, 50.f, 1e-2f);
  w.Step(31);
  EXPECT_FLOAT_EQ(tint->colour.a, 0.f);
  EXPECT_EQ(rect->GetBehaviour<anim_test::AnchorProbe>()->pos, Vec2(100, -50));
}

TEST_F(TweenTest, ShakesEndExactlyWhereTheyStarted) {
  a->SetLocalPosition({3, 4, 5});
  b->SetLocalEulerAngles({10, 20, 30});
  const Quat startRot = b->LocalRotation();
  Tweens::ShakePosition(a, 1.f, Vec3(2, 2, 2), 10, 90);
  Tweens::ShakeRotation(b, 1.f, 5.f, 8, 90);  // the camera shake on an obstacle hit
  float maxMove = 0, maxTurn = 0;
  for (int i = 0; i < 59; ++i) {
    w.Step();
    maxMove = std::max(maxMove, Vec3::Distance(a->LocalPosition(), {3, 4, 5}));
    maxTurn = std::max(maxTurn, Quat::Angle(b->LocalRotation(), startRot));
  }
  EXPECT_GT(maxMove, 0.2f);
  EXPECT_LE(maxMove, Vec3(2, 2, 2).Length() + 1e-4f);
  EXPECT_GT(maxTurn, 0.5f);
  EXPECT_LT(maxTurn, 10.f);
  w.Step(3);
  EXPECT_EQ(a->LocalPosition(), Vec3(3, 4, 5));
  EXPECT_EQ(b->LocalRotation(), startRot);
  EXPECT_FALSE(Tweens::IsTweening(a));
  EXPECT_FALSE(Tweens::IsTweening(b));
}

TEST_F(TweenTest, ShakeKeepsMovementMadeByOthers) {
  a->SetLocalPosition({0, 0, 0});
  Tweens::ShakePosition(a, 0.5f, 1.f, 10, 90);
  int frames = 0;
  int hook = w.E().AddFrameHook([&] {
    ++frames;
    a->SetLocalPosition(a->LocalPosition() + Vec3(0, 0, 1));  // the chase camera moving on
  });
  w.Step(40);
  w.E().RemoveFrameHook(hook);
  EXPECT_NEAR(a->LocalPosition().x, 0.f, 1e-5f);
  EXPECT_NEAR(a->LocalPosition().y, 0.f, 1e-5f);
  EXPECT_NEAR(a->LocalPosition().z, static_cast<float>(frames), 1e-4f);
}

TEST_F(TweenTest, KillByTargetWithAndWithoutCompletion) {
  int doneA = 0, doneB = 0;
  Tweens::Scale(a, 2.f, 1.f)->OnComplete([&] { ++doneA; });
  Tweens::LocalMove(a, {5, 0, 0}, 1.f);
  Tweens::Scale(b, 4.f, 1.f)->SetLoops(-1, LoopType::Yoyo)->OnComplete([&] { ++doneB; });
  w.Step(10);
  Vec3 frozen = a->LocalScale();
  EXPECT_EQ(Tweens::Kill(a), 2);
  w.Step(10);
  EXPECT_EQ(a->LocalScale(), frozen);
  EXPECT_EQ(doneA, 0);
  EXPECT_FALSE(Tweens::IsTweening(a));
  EXPECT_TRUE(Tweens::IsTweening(b));
  EXPECT_EQ(Tweens::Kill(b, true), 1);  // completes: jumps to the target and calls back
  EXPECT_EQ(b->LocalScale(), Vec3(4, 4, 4));
  EXPECT_EQ(doneB, 1);
  EXPECT_EQ(Tweens::Kill(b, true), 0);
  EXPECT_EQ(Tweens::Kill(nullptr), 0);
}

TEST_F(TweenTest, TweensOfDestroyedObjectsDieQuietly) {
  int done = 0;
  Tweens::Scale(a, 2.f, 0.5f)->OnComplete([&] { ++done; });
  Tweens::ShakeRotation(a, 1.f, 5.f);
  w.Step(5);
  Destroy(a);
  w.Step(60);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Tweens::System().ActiveCount(), 0);
  // A widget destroyed under a fade: the object lives on, the fade ends quietly.
  SceneObject* label = Find("Label");
  Tweens::Fade(label, 0.f, 1.f);
  Destroy(label->GetBehaviour<anim_test::TintProbe>());
  w.Step(2);
  EXPECT_EQ(Tweens::System().ActiveCount(), 0);
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweensExceptUnscaledOnes) {
  Tweens::LocalMoveX(a, 1.f, 1.f)->SetEase(Ease::Linear);
  Tweens::LocalMoveX(b, 1.f, 1.f)->SetEase(Ease::Linear)->SetIgnoreTimeScale(true);
  w.Step(30);
  float ax = a->LocalPosition().x;
  Time::SetTimeScale(0.f);
  w.Step(30);
  EXPECT_FLOAT_EQ(a->LocalPosition().x, ax);
  EXPECT_FLOAT_EQ(b->LocalPosition().x, 1.f);
  Time::SetTimeScale(1.f);
  w.Step(31);
  EXPECT_FLOAT_EQ(a->LocalPosition().x, 1.f);
}

TEST_F(TweenTest, BadTargetsWarnAndDoNothing) {
  LogCapture log;
  int done = 0;
  Tweens::Scale(nullptr, 2.f, 0.5f)->SetEase(Ease::OutBack)->OnComplete([&] { ++done; });
  Tweens::Fade(a, 0.f, 0.5f);  // no colour on A
  EXPECT_TRUE(log.Contains("no target object"));
  EXPECT_TRUE(log.Contains("has no colour"));
  w.Step(60);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Tweens::System().ActiveCount(), 0);
}

TEST_F(TweenTest, FinishedTweensAreRecycled) {
  TweenSystem& sys = Tweens::System();
  size_t afterFirst = 0;
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 20; ++i) Tweens::Scale(i % 2 ? a : b, 1.5f, 0.1f)->SetDelay(0.01f * i);
    w.Step(30);
    EXPECT_EQ(sys.ActiveCount(), 0);
    if (round == 0) afterFirst = sys.AllocatedCount();
  }
  EXPECT_GE(afterFirst, 20u);
  EXPECT_EQ(sys.AllocatedCount(), afterFirst);  // later rounds run on the recycled ones
}

TEST_F(TweenTest, CompletionCallbackMayStartTheNextTween) {
  // The coin hop: out over 0.5 s, then a second tween chained from the first one's completion.
  Tweens::Move(a, {1, 1, -1}, 0.5f)->OnComplete([this] { Tweens::Move(a, {4, 5, -1}, 0.5f); });
  w.Step(30);
  EXPECT_EQ(a->Position(), Vec3(1, 1, -1));
  EXPECT_TRUE(Tweens::IsTweening(a));  // the second one, starting from where the first ended
  w.Step(15);
  EXPECT_NEAR(a->Position().x, 1.f + 3.f * 0.75f, 1e-4f);  // out-quadratic by default: 0.75 at halfway
  w.Step(15);
  EXPECT_EQ(a->Position(), Vec3(4, 5, -1));
}
