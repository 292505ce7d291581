// Particle systems: effect length, lifetime of a one-shot effect, emission counts, restart, colour over
// lifetime, nested playback, time scale and simulation space.
#include <gtest/gtest.h>

#include "engine/fx/ParticleSystem.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
constexpr float kFrame = 1.f / 60.f;

int FramesFor(float seconds) { return static_cast<int>(seconds / kFrame + 0.5f); }

// A still system: particles do not move and live long, so counts show what was emitted.
void MakeCounter(ParticleSystem* ps, float rate, std::vector<ParticleBurst> bursts = {}) {
  ps->main.duration = 1;
  ps->main.loop = false;
  ps->main.startLifetime = 100.f;
  ps->main.startSpeed = 0.f;
  ps->emission.rateOverTime = rate;
  ps->emission.bursts = std::move(bursts);
}

struct World {
  TestWorld w;
  ParticleSystem* ps = nullptr;
  template <class F>
  explicit World(F setup) {
    w.LoadScene("fx", [&](Scene& s) {
      ps = s.CreateObject("Effect")->AddBehaviour<ParticleSystem>();
      setup(ps, s);
    });
  }
};
}  // namespace

TEST(ParticleSystem, EffectLengthOverTheHierarchy) {
  World t([](ParticleSystem* ps, Scene&) {
    ps->main.loop = false;
    ps->main.duration = 1;
    ps->main.startDelay = 0.5f;
    ps->main.startLifetime = MinMaxFloat::Between(0.3f, 0.8f);
    SceneObject* child = ps->Object()->AddChild("Sparks");
    auto* c = child->AddBehaviour<ParticleSystem>();
    c->main.loop = false;
    c->main.duration = 2;
    c->main.startLifetime = 1.f;  // 3 s: the longest
    auto* off = ps->Object()->AddChild("Off")->AddBehaviour<ParticleSystem>();
    off->main.loop = true;       // loops, but emits nothing: skipped
    off->emission.enabled = false;
    auto* hidden = ps->Object()->AddChild("Hidden")->AddBehaviour<ParticleSystem>();
    hidden->main.loop = false;
    hidden->main.duration = 50;
    hidden->Object()->SetActive(false);
  });
  EXPECT_FLOAT_EQ(ParticleEffectLength(*t.ps), 3.f);
  EXPECT_FLOAT_EQ(ParticleEffectLength(*t.ps, true), 55.f);  // the inactive one counts when asked
  auto* sparks = t.ps->Object()->FindChild("Sparks")->GetBehaviour<ParticleSystem>();
  EXPECT_FLOAT_EQ(ParticleEffectLength(*sparks), 3.f);
  sparks->main.loop = true;
  EXPECT_FLOAT_EQ(ParticleEffectLength(*t.ps), -1.f);
  sparks->emission.enabled = false;
  t.ps->emission.enabled = false;
  EXPECT_FLOAT_EQ(ParticleEffectLength(*t.ps), 0.f);  // nothing counts
}

TEST(ParticleSystem, OneShotEffectDiesAfterItsLength) {
  World t([](ParticleSystem* ps, Scene&) {
    ps->main.loop = false;
    ps->main.duration = 1;
    ps->main.startDelay = 0.5f;
    ps->main.startLifetime = 0.8f;
    ps->emission.rateOverTime = 30;
    ps->emission.bursts = {{1.f, 4}};  // at the very end of the duration
  });
  const float length = ParticleEffectLength(*t.ps);
  ASSERT_FLOAT_EQ(length, 2.3f);
  t.w.Step(FramesFor(0.45f));
  EXPECT_EQ(t.ps->ParticleCount(), 0) << "nothing during the start delay";
  EXPECT_TRUE(t.ps->IsPlaying());
  t.w.Step(FramesFor(0.3f));
  EXPECT_GT(t.ps->ParticleCount(), 0);
  t.w.Step(FramesFor(2.2f - 0.75f));
  EXPECT_TRUE(t.ps->IsAlive()) << "the last particles still live shortly before the end";
  EXPECT_FALSE(t.ps->IsEmitting());
  t.w.Step(FramesFor(0.1f) + 1);
  EXPECT_FALSE(t.ps->IsAlive());
  EXPECT_FALSE(t.ps->IsPlaying());
  EXPECT_EQ(t.ps->ParticleCount(), 0);
}

TEST(ParticleSystem, RateAndBurstCountsOverKnownTime) {
  World t([](ParticleSystem* ps, Scene&) {
    MakeCounter(ps, 10, {{0.f, 5}, {0.5f, 3, 2, 0.1f}});
    ps->main.loop = true;
  });
  t.w.Step(1);
  EXPECT_EQ(t.ps->ParticleCount(), 5) << "the burst at 0 fires on the first frame";
  t.w.Step(FramesFor(0.55f) - 1);  // 0.55 s: 5 + 5 from the rate + 3
  EXPECT_EQ(t.ps->ParticleCount(), 13);
  t.w.Step(FramesFor(0.1f));       // 0.65 s: second cycle of the burst, one more from the rate
  EXPECT_EQ(t.ps->ParticleCount(), 17);
  t.w.Step(FramesFor(0.4f));       // 1.05 s: the loop wrapped, the burst at 0 fires again
  EXPECT_EQ(t.ps->ParticleCount(), 10 + 5 + 6 + 5);

  // Shortening the duration below the current time ends the cycle there instead of emitting extra.
  t.w.Step(FramesFor(0.6f));  // 0.65 s into the third cycle
  int before = t.ps->ParticleCount();
  t.ps->main.duration = 0.2f;
  t.w.Step(1);
  EXPECT_EQ(t.ps->ParticleCount(), before + 5) << "only the burst at 0 of the new cycle";

  // The capacity bounds the count.
  t.ps->main.maxParticles = 50;
  t.w.Step(FramesFor(1.f));
  EXPECT_EQ(t.ps->ParticleCount(), 50);
}

TEST(ParticleSystem, LoopSwitchedOffEndsAtTheCycleEnd) {
  World t([](ParticleSystem* ps, Scene&) {
    MakeCounter(ps, 20);
    ps->main.loop = true;
    ps->main.startLifetime = 0.2f;
  });
  t.w.Step(FramesFor(1.5f));
  t.ps->main.loop = false;  // the menu's progress-bar sparkle does this when a race starts
  t.w.Step(FramesFor(0.45f));
  EXPECT_TRUE(t.ps->IsEmitting()) << "the current cycle runs out";
  t.w.Step(FramesFor(0.1f));
  EXPECT_FALSE(t.ps->IsEmitting());
  EXPECT_TRUE(t.ps->IsAlive());
  t.w.Step(FramesFor(0.25f));
  EXPECT_FALSE(t.ps->IsAlive());
}

TEST(ParticleSystem, EmissionOffEmitsNoneButStillRunsItsDuration) {
  World t([](ParticleSystem* ps, Scene&) {
    MakeCounter(ps, 50, {{0.f, 10}});
    ps->emission.enabled = false;
  });
  t.w.Step(FramesFor(0.5f));
  EXPECT_EQ(t.ps->ParticleCount(), 0);
  EXPECT_TRUE(t.ps->IsAlive());
  t.w.Step(FramesFor(0.6f));
  EXPECT_EQ(t.ps->ParticleCount(), 0);
  EXPECT_FALSE(t.ps->IsAlive());
}

TEST(ParticleSystem, RestartClearsAndBeginsAtZero) {
  World t([](ParticleSystem* ps, Scene&) { MakeCounter(ps, 10, {{0.f, 2}}); });
  t.w.Step(FramesFor(0.55f));
  ASSERT_EQ(t.ps->ParticleCount(), 7);
  EXPECT_NEAR(t.ps->Time(), 0.55f, 1e-3f);
  t.ps->Restart();
  EXPECT_EQ(t.ps->ParticleCount(), 0);
  EXPECT_EQ(t.ps->Time(), 0.f);
  EXPECT_TRUE(t.ps->IsPlaying());
  t.w.Step(1);
  EXPECT_EQ(t.ps->ParticleCount(), 2) << "the burst at 0 fires again";

  // The object pool's reuse: stop, set the time to 0, play.
  t.w.Step(FramesFor(0.3f));
  t.ps->Stop();
  t.ps->SetTime(0);
  t.ps->Play();
  int before = t.ps->ParticleCount();
  t.w.Step(1);
  EXPECT_EQ(t.ps->ParticleCount(), before + 2);

  // Simulate fast-forwards from 0 and leaves the system paused.
  t.ps->Simulate(0.55f);
  EXPECT_EQ(t.ps->ParticleCount(), 7);
  EXPECT_TRUE(t.ps->IsPaused());
  t.w.Step(10);
  EXPECT_EQ(t.ps->ParticleCount(), 7);
  t.ps->Play();
  t.w.Step(FramesFor(0.2f));
  EXPECT_EQ(t.ps->ParticleCount(), 9);
}

TEST(ParticleSystem, ColourOverLifetimeAtKnownAges) {
  World t([](ParticleSystem* ps, Scene&) {
    MakeCounter(ps, 0, {{0.f, 1}});
    ps->main.startLifetime = 1.f;
    ps->main.startColor = Color(1, 1, 1, 0.5f);
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = Gradient({{Color::Red(), 0.f}, {Color::Blue(), 1.f}}, {{1.f, 0.f}, {0.f, 1.f}});
  });
  struct Case {
    int frames;  // cumulative age in frames
    Color want;
  } cases[] = {{15, {0.75f, 0, 0.25f, 0.375f}}, {30, {0.5f, 0, 0.5f, 0.25f}}, {54, {0.1f, 0, 0.9f, 0.05f}}};
  int stepped = 0;
  for (const Case& c : cases) {
    t.w.Step(c.frames - stepped);
    stepped = c.frames;
    ASSERT_EQ(t.ps->ParticleCount(), 1);
    const Particle& p = t.ps->Particles()[0];
    EXPECT_NEAR(p.AgeFraction(), c.frames / 60.f, 1e-4f);
    EXPECT_NEAR(p.color.r, c.want.r, 1e-3f) << c.frames;
    EXPECT_NEAR(p.color.b, c.want.b, 1e-3f) << c.frames;
    EXPECT_NEAR(p.color.a, c.want.a, 1e-3f) << "start alpha times gradient alpha, frame " << c.frames;
  }
  t.w.Step(7);
  EXPECT_EQ(t.ps->ParticleCount(), 0);
}

TEST(ParticleSystem, NestedPlayStopPauseAndClear) {
  ParticleSystem* child = nullptr;
  ParticleSystem* grandchild = nullptr;
  World t([&](ParticleSystem* ps, Scene&) {
    MakeCounter(ps, 20);
    ps->main.playOnAwake = false;
    child = ps->Object()->AddChild("A")->AddBehaviour<ParticleSystem>();
    MakeCounter(child, 20);
    child->main.playOnAwake = false;
    grandchild = child->Object()->AddChild("B")->AddBehaviour<ParticleSystem>();
    MakeCounter(grandchild, 20);
    grandchild->main.playOnAwake = false;
  });
  t.w.Step(5);
  EXPECT_FALSE(t.ps->IsPlaying());
  EXPECT_FALSE(t.ps->IsAlive());

  t.ps->Play(false);
  EXPECT_TRUE(t.ps->IsPlaying());
  EXPECT_FALSE(child->IsPlaying());
  t.ps->Play();
  EXPECT_TRUE(child->IsPlaying());
  EXPECT_TRUE(grandchild->IsPlaying());
  t.w.Step(FramesFor(0.26f));
  EXPECT_EQ(grandchild->ParticleCount(), 5);

  t.ps->Pause();
  EXPECT_TRUE(grandchild->IsPaused());
  t.w.Step(20);
  EXPECT_EQ(grandchild->ParticleCount(), 5) << "paused systems emit nothing";
  t.ps->Play();
  EXPECT_TRUE(grandchild->IsPlaying());

  // Stop emitting keeps the particles alive; the effect is alive while they live.
  t.ps->Stop();
  EXPECT_FALSE(child->IsPlaying());
  int held = child->ParticleCount();
  t.w.Step(10);
  EXPECT_EQ(child->ParticleCount(), held);
  EXPECT_TRUE(t.ps->IsAlive());
  t.ps->Clear(false);
  EXPECT_EQ(t.ps->ParticleCount(), 0);
  EXPECT_GT(grandchild->ParticleCount(), 0);
  EXPECT_TRUE(t.ps->IsAlive()) << "children still hold particles";
  EXPECT_FALSE(t.ps->IsAlive(false));
  t.ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(child->ParticleCount() + grandchild->ParticleCount(), 0);
  EXPECT_FALSE(t.ps->IsAlive());
}

TEST(ParticleSystem, ScaledTimeSpaceAndLifecycle) {
  World t([](ParticleSystem* ps, Scene&) {
    MakeCounter(ps, 0, {{0.f, 1}});
    ps->main.startSpeed = 6.f;
    ps->shape.type = ParticleShapeType::None;  // straight along local +z
    ps->main.simulationSpace = ParticleSpace::World;
  });
  t.w.Step(30);
  ASSERT_EQ(t.ps->ParticleCount(), 1);
  EXPECT_NEAR(t.ps->Particles()[0].position.z, 3.f, 1e-3f);

  // Time scale 0 freezes the simulation.
  Time::SetTimeScale(0);
  t.w.Step(30);
  EXPECT_NEAR(t.ps->Particles()[0].position.z, 3.f, 1e-3f);
  Time::SetTimeScale(1);

  // World space: moving the emitter leaves its particles behind; local space carries them along.
  t.ps->Object()->SetPosition({10, 0, 0});
  EXPECT_NEAR(t.ps->WorldPosition(t.ps->Particles()[0]).x, 0.f, 1e-4f);
  t.ps->main.simulationSpace = ParticleSpace::Local;
  EXPECT_NEAR(t.ps->WorldPosition(t.ps->Particles()[0]).x, 10.f, 1e-4f);

  // An inactive system is not simulated; a destroyed one leaves the particles System.
  auto& sim = t.w.E().GetSystem<ParticleSimulation>();
  EXPECT_EQ(sim.ActiveCount(), 1u);
  t.ps->Object()->SetActive(false);
  EXPECT_EQ(sim.ActiveCount(), 0u);
  t.ps->Object()->SetActive(true);  // plays on awake again: a fresh start
  EXPECT_EQ(t.ps->ParticleCount(), 0);
  EXPECT_EQ(sim.ActiveCount(), 1u);
  Destroy(t.ps->Object());
  t.w.Step(2);
  EXPECT_EQ(sim.ActiveCount(), 0u);
}
