// The frame loop stops calling per-frame callbacks that a behaviour does not override; the ones it does override
// keep running every frame, also after behaviours before them in the list went away.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
class Idle : public Behaviour {};
class Ticks : public Behaviour {
 public:
  int updates = 0, fixed = 0, late = 0;
  void Update() override { ++updates; }
  void FixedUpdate() override { ++fixed; }
  void LateUpdate() override { ++late; }
};
// Overrides only the late callback, and through an intermediate class.
class LateOnlyBase : public Behaviour {
 public:
  int late = 0;
  void LateUpdate() override { ++late; }
};
class LateOnly : public LateOnlyBase {};
// Adds a ticking behaviour from inside its first update, in the same pass that drops the idle ones before it.
class Spawner : public Behaviour {
 public:
  Ticks* made = nullptr;
  void Update() override {
    if (!made) made = Object()->AddBehaviour<Ticks>();
  }
};
}  // namespace

TEST(CallbackSkip, OverriddenCallbacksRunEveryFrameWhateverGoesBeforeThem) {
  testing_support::TestWorld w;
  std::vector<Behaviour*> idle;
  Ticks* ticks = nullptr;
  LateOnly* lateOnly = nullptr;
  w.LoadScene("t", [&](Scene& s) {
    SceneObject* o = s.CreateObject("O");
    for (int i = 0; i < 4; ++i) idle.push_back(o->AddBehaviour<Idle>());
    ticks = o->AddBehaviour<Ticks>();
    lateOnly = o->AddBehaviour<LateOnly>();
  });
  w.Step(3);
  EXPECT_EQ(ticks->updates, 3);
  EXPECT_EQ(ticks->late, 3);
  EXPECT_EQ(lateOnly->late, 3);
  const int fixed = ticks->fixed;
  EXPECT_GT(fixed, 0);

  for (Behaviour* b : idle) Destroy(b);  // the live list closes up in front of them
  w.Step(1);
  ticks->SetEnabled(false);
  w.Step(2);
  ticks->SetEnabled(true);
  w.Step(2);
  EXPECT_EQ(ticks->updates, 6);
  EXPECT_EQ(ticks->late, 6);
  EXPECT_EQ(lateOnly->late, 8);
  EXPECT_GT(ticks->fixed, fixed);
}

TEST(CallbackSkip, BehavioursAddedWhileTheListClosesUpStartOnTheNextFrame) {
  testing_support::TestWorld w;
  Spawner* spawner = nullptr;
  w.LoadScene("t", [&](Scene& s) {
    SceneObject* o = s.CreateObject("O");
    for (int i = 0; i < 3; ++i) o->AddBehaviour<Idle>();
    spawner = o->AddBehaviour<Spawner>();
  });
  w.Step(1);
  ASSERT_NE(spawner->made, nullptr);
  EXPECT_EQ(spawner->made->updates, 0);  // made during the pass: not called in it
  w.Step(3);
  EXPECT_EQ(spawner->made->updates, 3);
  EXPECT_EQ(spawner->made->late, 3);  // nor in that frame's late pass: it starts first
}

namespace {
// The same size as Ticks, so that a Ticks made right after one of these is gone is likely to take its memory.
class IdleOfTicksSize : public Behaviour {
 public:
  int unused[3] = {};
};
static_assert(sizeof(IdleOfTicksSize) == sizeof(Ticks));
}  // namespace

TEST(CallbackSkip, ABehaviourInTheMemoryOfOneFoundIdleStillRuns) {
  testing_support::TestWorld w;
  SceneObject* o = nullptr;
  w.LoadScene("t", [&](Scene& s) { o = s.CreateObject("O"); });
  for (int round = 0; round < 3; ++round) {
    Behaviour* idle = o->AddBehaviour<IdleOfTicksSize>();
    w.Step(3);  // long enough for a fixed step too: every loop learns it is idle
    Destroy(idle);
    w.Step(1);
    Ticks* ticks = o->AddBehaviour<Ticks>();
    w.Step(3);
    EXPECT_EQ(ticks->updates, 3) << "round " << round;
    EXPECT_EQ(ticks->late, 3) << "round " << round;
    EXPECT_GT(ticks->fixed, 0) << "round " << round;
    Destroy(ticks);
    w.Step(1);
  }
}

namespace {
// Has two updates' worth of work, then says so; its late callback goes on.
class TwoUpdates : public Behaviour {
 public:
  int updates = 0, late = 0;
  void Update() override {
    if (++updates == 2) LeaveUpdateLoop();
  }
  void LateUpdate() override { ++late; }
};
}  // namespace

TEST(CallbackSkip, ABehaviourThatLeavesTheUpdateLoopIsNotCalledAgainEvenWhenReEnabled) {
  testing_support::TestWorld w;
  TwoUpdates* done = nullptr;
  Ticks* after = nullptr;
  w.LoadScene("t", [&](Scene& s) {
    SceneObject* o = s.CreateObject("O");
    done = o->AddBehaviour<TwoUpdates>();
    after = o->AddBehaviour<Ticks>();
  });
  w.Step(4);
  done->SetEnabled(false);
  w.Step(1);
  done->SetEnabled(true);
  w.Step(2);
  EXPECT_EQ(done->updates, 2);
  EXPECT_EQ(done->late, 6);
  EXPECT_EQ(after->updates, 7);  // the one behind it is untouched
}

namespace {
// Each override does its work, then calls the base version, as an override may.
class CallsTheBase : public Behaviour {
 public:
  int updates = 0, fixed = 0, late = 0;
  void Update() override {
    ++updates;
    Behaviour::Update();
  }
  void FixedUpdate() override {
    ++fixed;
    Behaviour::FixedUpdate();
  }
  void LateUpdate() override {
    ++late;
    Behaviour::LateUpdate();
  }
};
// Hidden from the first frame: it must still run once shown, though no loop has called it yet.
class ShownLater : public CallsTheBase {};
}  // namespace

TEST(CallbackSkip, AnOverrideThatEndsByCallingTheBaseStaysInEveryLoop) {
  testing_support::TestWorld w;
  CallsTheBase* calls = nullptr;
  ShownLater* later = nullptr;
  SceneObject* hidden = nullptr;
  w.LoadScene("t", [&](Scene& s) {
    calls = s.CreateObject("O")->AddBehaviour<CallsTheBase>();
    hidden = s.CreateObject("Hidden");
    later = hidden->AddBehaviour<ShownLater>();
    hidden->SetActive(false);
  });
  w.Step(5);
  EXPECT_EQ(calls->updates, 5);
  EXPECT_EQ(calls->late, 5);
  const int fixed = calls->fixed;
  EXPECT_GE(fixed, 3);  // 5 frames of 1/60 s hold four 0.02 s steps, give or take the rounding
  EXPECT_EQ(later->updates, 0);
  hidden->SetActive(true);
  w.Step(5);
  EXPECT_EQ(calls->updates, 10);
  EXPECT_EQ(calls->late, 10);
  EXPECT_GT(calls->fixed, fixed);
  EXPECT_EQ(later->updates, 5);  // shown between frames: it starts and runs in the next one
  EXPECT_EQ(later->late, 5);
  EXPECT_GT(later->fixed, 0);
}

TEST(CallbackSkip, TheOverridesOfAKindAreKnownFromItsType) {
  static_assert(FrameCallbacksOf<Idle>() == 0);
  static_assert(FrameCallbacksOf<Ticks>() == (kUpdateCallback | kFixedUpdateCallback | kLateUpdateCallback));
  static_assert(FrameCallbacksOf<LateOnly>() == kLateUpdateCallback);  // through an intermediate class
  static_assert(FrameCallbacksOf<ShownLater>() == FrameCallbacksOf<CallsTheBase>());
  SUCCEED();
}
