// Animation controllers in the frame loop: the "OK" exit and its normalized time, exit-time transitions,
// the enable switch, reset on reactivation, keyframed tracks on children and widgets, shared controllers.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {
// A menu panel: slides in (0.5 s), idles in a loop, and plays its exit (0.5 s) once "OK" is set.
std::shared_ptr<AnimatorController> MenuController() {
  auto c = std::make_shared<AnimatorController>("Menu");
  c->AddBool("OK");
  AnimationState& in = c->AddState("Setup_in", 0.5f);
  in.Track("", AnimProperty::LocalScale).Key(0, Vec3(0, 0, 0)).Key(0.5f, Vec3(1, 1, 1));
  AnimationState& idle = c->AddState("Idle", 1.f, true);
  idle.Track("", AnimProperty::LocalScale).Key(0, Vec3(1, 1, 1));
  AnimationState& out = c->AddState("Setup_out", 0.5f);
  out.Track("", AnimProperty::LocalScale).Key(0, Vec3(1, 1, 1)).Key(0.5f, Vec3(0, 0, 0));
  out.Track("Title", AnimProperty::Alpha).Key(0, 1.f).Key(0.25f, 0.f);
  out.Track("Title", AnimProperty::Position).Key(0, Vec3(0, 0, 0)).Key(0.5f, Vec3(0, 200, 0));
  c->AddTransition("Setup_in", "Idle").AtExit();
  c->AddAnyStateTransition("Setup_out").When("OK");
  return c;
}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    controller = MenuController();
    w.LoadScene("s", [this](Scene& s) {
      SceneObject* panel = s.CreateObject("Panel");
      panel->AddChild("Title")->AddBehaviour<anim_test::TintProbe>();
      panel->AddBehaviour<Animator>(controller);
      s.CreateObject("Other")->AddBehaviour<Animator>(controller);
    });
    panel = Find("Panel");
    anim = panel->GetBehaviour<Animator>();
    ASSERT_NE(anim, nullptr);
  }
  std::shared_ptr<AnimatorController> controller;
  TestWorld w;
  SceneObject* panel = nullptr;
  Animator* anim = nullptr;
};
}  // namespace

TEST_F(AnimatorTest, ExitTimeTransitionLetsTheStateReachOneFirst) {
  EXPECT_TRUE(anim->IsName("Setup_in"));
  w.Step(15);
  EXPECT_NEAR(anim->NormalizedTime(), 0.5f, 1e-4f);
  EXPECT_NEAR(panel->LocalScale().x, 0.5f, 1e-4f);
  w.Step(15);  // 0.5 s: the state has played to its end and reads 1 for this frame
  EXPECT_TRUE(anim->IsName("Setup_in"));
  EXPECT_FLOAT_EQ(anim->NormalizedTime(), 1.f);
  EXPECT_EQ(panel->LocalScale(), Vec3(1, 1, 1));
  w.Step();
  EXPECT_TRUE(anim->IsName("Idle"));
  EXPECT_LT(anim->NormalizedTime(), 0.05f);
  // A looping state's normalized time keeps rising: 1.5 is halfway through its second pass.
  w.Step(89);
  EXPECT_TRUE(anim->IsName("Idle"));
  EXPECT_NEAR(anim->NormalizedTime(), 1.5f, 1e-3f);
  EXPECT_TRUE(anim->CurrentState().loop);
}

TEST_F(AnimatorTest, OkRunsTheExitStateToNormalizedTimeOne) {
  w.Step(40);
  ASSERT_TRUE(anim->IsName("Idle"));
  anim->SetBool("OK", true);
  EXPECT_TRUE(anim->GetBool("OK"));
  w.Step();
  AnimatorStateStatus st = anim->CurrentState(0);
  EXPECT_EQ(st.name, "Setup_out");
  EXPECT_TRUE(st.IsName("Setup_out"));
  EXPECT_GT(st.normalizedTime, 0.f);
  EXPECT_LT(st.normalizedTime, 0.1f);
  EXPECT_FLOAT_EQ(st.length, 0.5f);
  w.Step(29);
  EXPECT_TRUE(anim->IsName("Setup_out"));
  EXPECT_FLOAT_EQ(anim->NormalizedTime(), 1.f);
  // "OK" stays set, yet the any-state transition does not restart the state it leads to: it holds at 1.
  w.Step(120);
  EXPECT_TRUE(anim->IsName("Setup_out"));
  EXPECT_FLOAT_EQ(anim->NormalizedTime(), 1.f);
  EXPECT_EQ(panel->LocalScale(), Vec3(0, 0, 0));
  SceneObject* title = panel->FindChild("Title");
  EXPECT_FLOAT_EQ(title->GetBehaviour<anim_test::TintProbe>()->colour.a, 0.f);
  EXPECT_EQ(title->LocalPosition(), Vec3(0, 200, 0));
  // Layer 0 is the only layer.
  EXPECT_EQ(anim->CurrentState(1).name, "");
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsStateTimeAndPose) {
  w.Step(12);
  float t = anim->NormalizedTime();
  Vec3 scale = panel->LocalScale();
  anim->SetEnabled(false);
  anim->SetBool("OK", true);  // parameters may still be set
  w.Step(60);
  EXPECT_TRUE(anim->IsName("Setup_in"));
  EXPECT_FLOAT_EQ(anim->NormalizedTime(), t);
  EXPECT_EQ(panel->LocalScale(), scale);
  anim->SetEnabled(true);
  w.Step();
  EXPECT_TRUE(anim->IsName("Setup_out"));
}

TEST_F(AnimatorTest, ReactivatedObjectStartsAfreshAndSharedControllersRunApart) {
  Animator* other = Find("Other")->GetBehaviour<Animator>();
  w.Step(40);
  anim->SetBool("OK", true);
  w.Step(40);
  ASSERT_TRUE(anim->IsName("Setup_out"));
  EXPECT_TRUE(other->IsName("Idle"));  // same controller, its own state and parameters
  EXPECT_FALSE(other->GetBool("OK"));
  // The settings panel: deactivated when its exit has played, opened again later.
  panel->SetActive(false);
  w.Step(5);
  panel->SetActive(true);
  EXPECT_TRUE(anim->IsName("Setup_in"));
  EXPECT_FALSE(anim->GetBool("OK"));
  w.Step();
  EXPECT_TRUE(anim->IsName("Setup_in"));
  EXPECT_GT(anim->NormalizedTime(), 0.f);
}

TEST_F(AnimatorTest, PlayJumpsAndUnknownNamesWarnOnce) {
  LogCapture log;
  anim->Play("Setup_out", 0.5f);
  EXPECT_TRUE(anim->IsName("Setup_out"));
  EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0.5f);
  anim->Play("Nowhere");
  anim->Play("Nowhere");
  anim->SetBool("Missing", true);
  EXPECT_FALSE(anim->GetBool("Missing"));
  EXPECT_TRUE(anim->IsName("Setup_out"));
  EXPECT_EQ(log.Count("no state \"Nowhere\""), 1);
  EXPECT_EQ(log.Count("no parameter \"Missing\""), 1);
}

TEST(AnimatorTracks, StepKeysMissingChildrenAndControllerProblems) {
  auto c = std::make_shared<AnimatorController>("Blink");
  AnimationState& s = c->AddState("Blink", 1.f, true);
  // Keys added out of order are kept in time order.
  s.Track("Dot", AnimProperty::Position, true).Key(0.5f, Vec3(9, 0, 0)).Key(0, Vec3(1, 0, 0));
  s.Track("Dot", AnimProperty::Rotation).Key(0, Vec3(0, 0, 0)).Key(1, Vec3(0, 0, 90));
  s.Track("Dot", AnimProperty::AnchoredPosition).Key(0, Vec2(0, 0)).Key(1, Vec2(10, 20));
  s.Track("Gone", AnimProperty::LocalScale).Key(0, Vec3(2, 2, 2));
  c->AddTransition("Blink", "Nowhere").When("Flag");
  EXPECT_NE(c->Problems().find("unknown state \"Nowhere\""), std::string::npos);
  EXPECT_NE(c->Problems().find("unknown parameter \"Flag\""), std::string::npos);

  TestWorld w;
  LogCapture log;
  w.LoadScene("s", [&](Scene& sc) {
    SceneObject* root = sc.CreateObject("Root");
    root->AddChild("Dot")->AddBehaviour<anim_test::AnchorProbe>();
    root->AddBehaviour<Animator>(c);
  });
  SceneObject* dot = Find("Root")->FindChild("Dot");
  w.Step(15);  // 0.25 s: the held key
  EXPECT_EQ(dot->LocalPosition(), Vec3(1, 0, 0));
  EXPECT_NEAR(dot->LocalEulerAngles().z, 22.5f, 1e-3f);
  EXPECT_NEAR(dot->GetBehaviour<anim_test::AnchorProbe>()->pos.y, 5.f, 1e-3f);
  w.Step(30);  // 0.75 s
  EXPECT_EQ(dot->LocalPosition(), Vec3(9, 0, 0));
  w.Step(30);  // 1.25 s: the loop wraps
  EXPECT_EQ(dot->LocalPosition(), Vec3(1, 0, 0));
  EXPECT_EQ(log.Count("missing child \"Gone\""), 1);
  EXPECT_TRUE(log.Contains("unknown state \"Nowhere\""));
  EXPECT_TRUE(Find("Root")->GetBehaviour<Animator>()->IsName("Blink"));
}

TEST(AnimatorTracks, AnimatorsRunAfterTweensAndSurviveTheirObjectsDestruction) {
  auto c = std::make_shared<AnimatorController>("Hold");
  c->AddState("Hold", 1.f).Track("", AnimProperty::LocalScale).Key(0, Vec3(3, 3, 3));
  TestWorld w;
  w.LoadScene("s", [&](Scene& sc) { sc.CreateObject("A")->AddBehaviour<Animator>(c); });
  SceneObject* a = Find("A");
  Tweens::Scale(a, 10.f, 1.f);
  w.Step(10);
  EXPECT_EQ(a->LocalScale(), Vec3(3, 3, 3));  // the controller writes last
  EXPECT_EQ(w.E().GetSystem<AnimationSystem>().Count(), 1u);
  Destroy(a);
  w.Step(3);
  EXPECT_EQ(w.E().GetSystem<AnimationSystem>().Count(), 0u);
  EXPECT_EQ(w.E().ErrorCount(), 0);
}
