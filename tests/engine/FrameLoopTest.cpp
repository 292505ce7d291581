// The frame loop: callback order, deferred destruction, liveness handles, scenes and routines.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
// Points at the running test's local trace. Each test that sets it puts it back to null before
// returning: trace is declared after the world and so is destroyed first, and a callback during
// the world's teardown would otherwise write to a dead vector.
std::vector<std::string>* gTrace = nullptr;

class Tracer : public Behaviour {
 public:
  std::string id;
  explicit Tracer(std::string i) : id(std::move(i)) {}
  void Awake() override { Rec("Awake"); }
  void OnEnable() override { Rec("OnEnable"); }
  void Start() override { Rec("Start"); }
  void Update() override { Rec("Update"); }
  void FixedUpdate() override { Rec("Fixed"); }
  void LateUpdate() override { Rec("Late"); }
  void OnDisable() override { Rec("OnDisable"); }
  void OnDestroy() override { Rec("OnDestroy"); }
  // Records "id:callback", such as "a:Awake", and does nothing while no trace is set.
  void Rec(const char* what) {
    if (gTrace) gTrace->push_back(id + ":" + what);
  }
};
}  // namespace

TEST(FrameLoop, CallbackOrderAndFirstFrame) {
  TestWorld w;
  std::vector<std::string> trace;
  gTrace = &trace;
  w.LoadScene("s", [](Scene& s) { s.CreateObject("A")->AddBehaviour<Tracer>("a"); });
  // Awake and OnEnable come once the whole scene exists; Start, Update and Late in the first frame.
  EXPECT_EQ(trace, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  trace.clear();
  w.Step();  // 1/60 s: no fixed step yet (0.02 s)
  EXPECT_EQ(trace, (std::vector<std::string>{"a:Start", "a:Update", "a:Late"}));
  trace.clear();
  w.Step();  // 2/60 s crosses 0.02
  // The accumulated 0.033 s holds one 0.02 s step but not a second. The fixed step comes before
  // Update, and Start does not repeat.
  EXPECT_EQ(trace, (std::vector<std::string>{"a:Fixed", "a:Update", "a:Late"}));
  gTrace = nullptr;
}

TEST(FrameLoop, DestructionIsDeferredAndHandlesGoAbsent) {
  TestWorld w;
  std::vector<std::string> trace;
  gTrace = &trace;
  w.LoadScene("s", [](Scene& s) { s.CreateObject("A")->AddBehaviour<Tracer>("a"); });
  SceneObject* a = Find("A");
  ASSERT_NE(a, nullptr);
  Handle<SceneObject> h(a);
  // The hook runs inside the frame, so it can see the object after Destroy but before the removal.
  // The handle test keeps it from destroying twice.
  w.E().AddFrameHook([&] {
    if (h) Destroy(h.Get());
    EXPECT_TRUE(h);  // still alive until the end of the frame
  });
  w.Step();
  EXPECT_FALSE(h);
  EXPECT_TRUE(h == nullptr);
  // OnDestroy is the last callback recorded, so nothing of the object runs after it.
  EXPECT_EQ(trace.back(), "a:OnDestroy");
  gTrace = nullptr;
}

TEST(FrameLoop, ObjectsCreatedDuringAFrameUpdateFromTheNext) {
  TestWorld w;
  std::vector<std::string> trace;
  gTrace = &trace;
  w.LoadScene("s", [](Scene&) {});
  // The hook would run again in the second step; the flag keeps it from making another B.
  bool made = false;
  w.E().AddFrameHook([&] {
    if (!made) {
      made = true;
      SceneObject::Create("B")->AddBehaviour<Tracer>("b");
    }
  });
  w.Step();
  // Awake and OnEnable run during the frame that adds the behaviour, while Start and the per-frame
  // callbacks wait.
  EXPECT_EQ(trace, (std::vector<std::string>{"b:Awake", "b:OnEnable"}));
  trace.clear();
  w.Step();
  EXPECT_EQ(trace[0], "b:Start");
  gTrace = nullptr;
}

TEST(FrameLoop, SingleLoadReplacesScenesButNotThePersistentOne) {
  TestWorld w;
  auto& sm = w.E().Scenes();
  sm.Register("one", [](Scene& s) { s.CreateObject("X"); });
  sm.Register("two", [](Scene& s) { s.CreateObject("Y"); });
  sm.Load("one");
  SceneObject* keep = SceneObject::Create("Keep");
  // Must come before the load of "two", which clears away the objects of "one".
  MarkPersistent(keep);
  Handle<SceneObject> x(Find("X"));
  int unloaded = 0;
  // Adds 1 only when the scene unloaded is "one", so the expected count of 1 also rules out a
  // second unload of it.
  sm.OnSceneUnloaded([&](Scene& s) { unloaded += s.Name() == "one"; });
  sm.Load("two");
  EXPECT_FALSE(x);
  EXPECT_EQ(unloaded, 1);
  EXPECT_NE(Find("Keep"), nullptr);
  EXPECT_NE(Find("Y"), nullptr);
  // Keep is still found, yet the list holds only "two": whatever holds persistent objects is not
  // listed as a loaded scene.
  ASSERT_EQ(sm.Loaded().size(), 1u);
  EXPECT_EQ(sm.Loaded()[0]->Name(), "two");
}

TEST(FrameLoop, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
  TestWorld w;
  auto& sm = w.E().Scenes();
  sm.Register("boot", [](Scene&) {});
  sm.Register("main", [](Scene& s) { s.CreateObject("M"); });
  sm.Load("boot");
  auto op = sm.LoadAsync("main");
  // Set before the first step, so that the load cannot activate the scene in one of the ten frames
  // that follow.
  op->allowSceneActivation = false;
  w.Step(10);
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(Find("M"), nullptr);
  op->allowSceneActivation = true;
  w.Step();
  EXPECT_TRUE(op->IsDone());
  EXPECT_NE(Find("M"), nullptr);
}

namespace {
class Waiter : public Behaviour {
 public:
  std::vector<std::int64_t> frames;
  void Start() override { StartRoutine(Run()); }
  Routine Run() {
    frames.push_back(Time::FrameCount());
    co_await NextFrame();
    frames.push_back(Time::FrameCount());
    co_await WaitSeconds(0.5);
    frames.push_back(Time::FrameCount());
    // The condition is first true in frame 50, and the routine resumes in that same frame. The
    // lambda reads no member, so the wait depends on the clock alone.
    co_await WaitUntil{[this] { return Time::FrameCount() >= 50; }};
    frames.push_back(Time::FrameCount());
  }
};
class Thrower : public Behaviour {
 public:
  int updates = 0;
  void Update() override {
    // Counted before the throw, so the total shows how often the callback was entered even though
    // it never finishes.
    ++updates;
    throw std::runtime_error("boom");
  }
};
}  // namespace

TEST(FrameLoop, RoutinesResumeAfterTheirWaits) {
  TestWorld w;
  w.LoadScene("s", [](Scene& s) { s.CreateObject("W")->AddBehaviour<Waiter>(); });
  w.Step(60);
  auto* wt = Find("W")->GetBehaviour<Waiter>();
  // Started in frame 1; next frame 2; half a second (30 frames) later 32; then frame 50.
  EXPECT_EQ(wt->frames, (std::vector<std::int64_t>{1, 2, 32, 50}));
}

TEST(FrameLoop, AThrowingCallbackIsLoggedWithItsPathAndTheFrameGoesOn) {
  TestWorld w;
  testing_support::LogCapture log;
  w.LoadScene("s", [](Scene& s) { s.CreateObject("Root")->AddChild("Bad")->AddBehaviour<Thrower>(); });
  w.Step(3);
  EXPECT_EQ(Find("Bad")->GetBehaviour<Thrower>()->updates, 3);
  // One log line per frame: a behaviour that throws is neither dropped nor silenced, and its path
  // is built from the parent's name and its own.
  EXPECT_EQ(log.Count("Root/Bad: Update: boom"), 3);
}

TEST(FrameLoop, TimeScaleZeroStopsFixedStepsButNotRealTime) {
  TestWorld w;
  w.LoadScene("s", [](Scene&) {});
  Time::SetTimeScale(0);
  w.Step(60);
  EXPECT_EQ(Time::FixedStepCount(), 0);
  EXPECT_DOUBLE_EQ(Time::TimeSinceStart(), 0.0);
  EXPECT_NEAR(Time::RealtimeSinceStartup(), 1.0, 1e-9);
  Time::SetTimeScale(1);
  w.Step(60);
  // One second at 0.02 s a step gives exactly 50. The paused second adds none, so no steps are
  // saved up and caught up later.
  EXPECT_EQ(Time::FixedStepCount(), 50);
}

namespace {
struct CountingSystem : System {
  int late = 0;
  int order;
  explicit CountingSystem(int o = 0) : order(o) {}
  // Systems run in ascending order, so the tests choose a place in the loop by this number.
  int Order() const override { return order; }
  void LateUpdate() override { ++late; }
};
// Order 10 falls between the counting system at 0 and the spawner at 700, so its arrival shifts
// the spawner while the spawner's own hook is running. With 0, 700, 800 in a list, inserting 10
// moves the spawner from index 1 to 2, and a loop stepping by index would call it again.
struct LowSystem : CountingSystem {
  LowSystem() : CountingSystem(10) {}
};
// Creates a lower-ordered system from inside its own hook, the way a first collider enabled by a late callback
// would: no system of that loop may be skipped or run twice.
struct SpawningSystem : CountingSystem {
  SpawningSystem() : CountingSystem(700) {}
  void LateUpdate() override {
    CountingSystem::LateUpdate();
    Engine::Get().GetSystem<LowSystem>();
  }
};
}  // namespace

TEST(FrameLoop, ASystemCreatedDuringAHookDisturbsNoOther) {
  TestWorld w;
  auto& a = w.E().GetSystem<SpawningSystem>();
  auto& b = w.E().GetSystem<CountingSystem>();  // order 0, runs before the spawner
  // Sits behind the spawner, where a system would be missed or repeated if the insertion upset the
  // loop.
  struct After : CountingSystem {
    After() : CountingSystem(800) {}
  };
  auto& c = w.E().GetSystem<After>();
  w.Step(1);
  EXPECT_EQ(a.late, 1);
  EXPECT_EQ(b.late, 1);
  EXPECT_EQ(c.late, 1);
  w.Step(1);
  EXPECT_EQ(a.late, 2);
  EXPECT_EQ(c.late, 2);
  // Only a lower bound: whether the new system already runs in the frame that creates it is left
  // open, but by the second frame it must have run.
  EXPECT_GE(w.E().GetSystem<LowSystem>().late, 1);
}
