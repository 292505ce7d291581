// Delayed calls in game time: next-frame deferral, order, delays, repeats, tags, pause and resume, owners,
// schedulers per scene, the skipped first frame, errors, the dump, growth and compaction.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "framework/core/KXDelay.h"
#include "framework/core/KXLog.h"
#include "framework/core/KXRealTimeDelayCall.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

class KXDelayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = w.LoadScene("s", [](Scene& s) { s.CreateObject("Thing"); });
  }
  // Creates the global scheduler and lets it spend its skipped first frame.
  KXDelayScheduler* Warm() {
    KXDelayScheduler* t = KXDelay::GetGTiming();
    w.Step();
    return t;
  }
  // Steps until `done` holds; returns the number of frames stepped (-1 if it never held).
  int FramesUntil(const std::function<bool()>& done, int max = 600) {
    for (int n = 1; n <= max; ++n) {
      w.Step();
      if (done()) return n;
    }
    return -1;
  }

  TestWorld w;
  Scene* scene = nullptr;
};

// Turns the framework log on for a test so that its warnings reach the engine log.
class KXLogOn {
 public:
  KXLogOn() : was_(KXLog::Enabled()) { KXLog::SetEnabled(true); }
  ~KXLogOn() { KXLog::SetEnabled(was_); }

 private:
  bool was_;
};

const char* kOwnerLost = "被定时对象被提前Destroy，可能是逻辑错误";

}  // namespace

TEST_F(KXDelayTest, ZeroDelayRunsInTheNextPassNeverSynchronously) {
  Warm();
  std::vector<std::string> order;
  KXDelay::DelayCall(0, [&] {
    order.push_back("a");
    // Registered from inside a pass of the same scheduler: the following pass, not this one.
    KXDelay::DelayCall(0, [&] { order.push_back("b"); });
  });
  EXPECT_TRUE(order.empty());
  w.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"a"}));
  w.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  w.Step();
  EXPECT_EQ(order.size(), 2u);
}

TEST_F(KXDelayTest, CallsDueInOnePassRunInRegistrationOrder) {
  Warm();
  std::vector<std::string> order;
  // b is due earlier than a, but both fall due in the second pass: slot order decides.
  KXDelay::DelayCall(0.03f, [&] { order.push_back("a"); });
  KXDelay::DelayCall(0.02f, [&] { order.push_back("b"); });
  KXDelay::DelayCall(0.025f, [&] { order.push_back("c"); });
  w.Step();
  EXPECT_TRUE(order.empty());
  w.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(KXDelayTest, DelayDecidesTheFrameOfAOneShot) {
  struct Case {
    float delay;
    int frame;  // passes after registration (1/60 s each)
  };
  const Case cases[] = {
      {0.0f, 1}, {-5.0f, 1}, {std::numeric_limits<float>::quiet_NaN(), 1}, {0.11f, 7}, {0.505f, 31}, {1.01f, 61},
  };
  for (const Case& c : cases) {
    Warm();
    int runs = 0;
    KXDelay::DelayCall(c.delay, [&] { ++runs; });
    EXPECT_EQ(FramesUntil([&] { return runs > 0; }), c.frame) << "delay " << c.delay;
    w.Step(70);
    EXPECT_EQ(runs, 1) << "delay " << c.delay;
  }
}

TEST_F(KXDelayTest, RepeatCountsEachPeriodFromThePassItRanIn) {
  Warm();
  std::vector<std::int64_t> frames;
  const std::int64_t base = Time::FrameCount();
  // 0.04 s is 2.4 frames: due at 0.04, 0.09, 0.14 ... from the clock of each run, never catching up.
  KXDelay::DelayCallRepeat(0.04f, [&] { frames.push_back(Time::FrameCount() - base); });
  std::vector<std::int64_t> every;
  KXDelay::DelayCallEveryFrame([&] { every.push_back(Time::FrameCount() - base); });
  w.Step(12);
  EXPECT_EQ(frames, (std::vector<std::int64_t>{3, 6, 9, 12}));
  std::vector<std::int64_t> all(12);
  std::iota(all.begin(), all.end(), 1);
  EXPECT_EQ(every, all);
}

TEST_F(KXDelayTest, TagsAreFoundKilledAndForgotten) {
  Warm();
  int a = 0, b = 0;
  KXDelay::DelayCall("t", 1.0f, [&] { ++a; });
  EXPECT_TRUE(KXDelay::DelayContains("t"));
  EXPECT_EQ(KXDelay::DelayKill("t"), 1);
  EXPECT_FALSE(KXDelay::DelayContains("t"));
  EXPECT_EQ(KXDelay::DelayKill("t"), 0);

  // A call that has run no longer counts; one that ended does not count for DelayKill either.
  KXDelay::DelayCall("u", 0.0f, [&] { ++b; });
  KXDelay::DelayCall("u", 1.0f, [&] { ++b; });
  KXDelay::DelayCall("", 0.0f, [&] {});  // an empty text is a tag like any other
  EXPECT_TRUE(KXDelay::DelayContains(""));
  w.Step();
  EXPECT_EQ(b, 1);
  EXPECT_TRUE(KXDelay::DelayContains("u"));
  EXPECT_FALSE(KXDelay::DelayContains(""));
  EXPECT_EQ(KXDelay::DelayKill("u"), 1);
  w.Step(120);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
}

TEST_F(KXDelayTest, UnknownTagsAnswerNothing) {
  Warm();
  KXDelay::DelayCall("known", 1.0f, [] {});
  EXPECT_EQ(KXDelay::DelayKill("nope"), 0);
  EXPECT_FALSE(KXDelay::DelayPause("nope"));
  EXPECT_FALSE(KXDelay::DelayResume("nope"));
  EXPECT_FALSE(KXDelay::DelayContains("nope"));
  EXPECT_FALSE(KXDelay::DelayIsPause("nope"));
  EXPECT_TRUE(KXDelay::DelayContains("known"));
}

TEST_F(KXDelayTest, PausedCallsKeepTheirDueTimeAndRunOnceResumed) {
  Warm();
  int runs = 0;
  KXDelay::DelayCall("t", 0.1f, [&] { ++runs; });
  EXPECT_TRUE(KXDelay::DelayPause("t"));
  EXPECT_FALSE(KXDelay::DelayPause("t"));  // already paused
  EXPECT_TRUE(KXDelay::DelayIsPause("t"));
  w.Step(30);
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(KXDelay::DelayContains("t"));
  EXPECT_TRUE(KXDelay::DelayResume("t"));
  EXPECT_FALSE(KXDelay::DelayResume("t"));
  w.Step();  // long past due: the very next pass
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(KXDelay::DelayContains("t"));
}

TEST_F(KXDelayTest, PauseAllSparesLaterCallsAndIsPauseReadsTheEarliest) {
  Warm();
  int first = 0, later = 0;
  KXDelay::DelayCall("t", 0.0f, [&] { ++first; });
  EXPECT_TRUE(KXDelay::DelayPauseAll());
  EXPECT_FALSE(KXDelay::DelayPauseAll());
  KXDelay::DelayCall("t", 0.0f, [&] { ++later; });
  EXPECT_TRUE(KXDelay::DelayIsPause("t"));
  w.Step(3);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(later, 1);
  EXPECT_TRUE(KXDelay::DelayResumeAll());
  EXPECT_FALSE(KXDelay::DelayResumeAll());
  w.Step();
  EXPECT_EQ(first, 1);
}

TEST_F(KXDelayTest, ARepeatThatKillsItsOwnTagNeverRunsAgain) {
  Warm();
  int runs = 0, killed = -1, victim = 0;
  KXDelay::DelayCallEveryFrame("DoTakeScreenShot", [&] {
    ++runs;
    killed = KXDelay::DelayKill("DoTakeScreenShot");
    KXDelay::DelayKill("victim");  // due later in this same pass: must not run
  });
  KXDelay::DelayCall("victim", 0.0f, [&] { ++victim; });
  w.Step(5);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(killed, 1);
  EXPECT_EQ(victim, 0);
  EXPECT_FALSE(KXDelay::DelayContains("DoTakeScreenShot"));
}

TEST_F(KXDelayTest, OnlyOneFlushIsPendingAtATime) {
  Warm();
  int flushes = 0;
  auto write = [&] {
    if (!KXDelay::DelayContains("GamePref_Save()")) KXDelay::DelayCall("GamePref_Save()", 1.0f, [&] { ++flushes; });
  };
  write();
  write();
  w.Step(30);
  write();
  w.Step(40);
  EXPECT_EQ(flushes, 1);
  write();
  w.Step(70);
  EXPECT_EQ(flushes, 2);
}

TEST_F(KXDelayTest, ACallWhoseOwnerIsDestroyedIsDroppedWithOneWarning) {
  KXLogOn logOn;
  LogCapture log;
  SceneObject* thing = Find("Thing");
  ASSERT_NE(thing, nullptr);
  SceneObject* other = scene->CreateObject("Other");
  int oneShot = 0, repeat = 0, viaBehaviour = 0, survivor = 0;
  _KXDelayExtention::DelayCall(thing, 0.1f, [&] { ++oneShot; });
  _KXDelayExtention::DelayCallEveryFrame(other, [&] { ++repeat; });
  _KXDelayExtention::DelayCall(KXDelay::GetGTiming(), 0.1f, [&] { ++survivor; });  // a behaviour as target
  w.Step(3);
  EXPECT_EQ(repeat, 2);  // the scene's new scheduler skipped its first frame
  Destroy(thing);
  Destroy(other);
  w.Step(20);
  EXPECT_EQ(oneShot, 0);
  EXPECT_EQ(repeat, 2);
  EXPECT_EQ(survivor, 1);
  EXPECT_EQ(log.Count(kOwnerLost), 2);

  // A behaviour target binds the call to the behaviour's object.
  SceneObject* holder = scene->CreateObject("Holder");
  Behaviour* b = holder->AddBehaviour<Behaviour>();
  _KXDelayExtention::kxexDelayCall(b, 0.1f, [&] { ++viaBehaviour; });
  Destroy(holder);
  w.Step(20);
  EXPECT_EQ(viaBehaviour, 0);
  EXPECT_EQ(log.Count(kOwnerLost), 3);
}

TEST_F(KXDelayTest, SchedulersArePerSceneAndTagsStayLocal) {
  Warm();
  SceneObject* thing = Find("Thing");
  KXDelayScheduler* local = _KXDelayExtention::GetTiming(thing);
  EXPECT_NE(local, KXDelay::GetGTiming());
  EXPECT_EQ(local->Object()->GetScene(), scene);
  EXPECT_EQ(KXDelay::GetTiming(scene), local);

  int localRuns = 0, globalRuns = 0;
  _KXDelayExtention::DelayCall(thing, "t", 1.0f, [&] { ++localRuns; });
  KXDelay::DelayCall("g", 1.0f, [&] { ++globalRuns; });
  EXPECT_TRUE(_KXDelayExtention::DelayContains(thing, "t"));
  EXPECT_FALSE(KXDelay::DelayContains("t"));
  EXPECT_FALSE(_KXDelayExtention::DelayContains(thing, "g"));

  // Objects in the persistent scene are served by the global scheduler.
  SceneObject* keep = scene->CreateObject("Keep");
  MarkPersistent(keep);
  EXPECT_EQ(_KXDelayExtention::GetTiming(keep), KXDelay::GetGTiming());

  // Unloading the scene drops its calls silently; the global ones survive.
  KXLogOn logOn;
  LogCapture log;
  w.E().Scenes().Register("next", [](Scene& s) { s.CreateObject("N"); });
  w.E().Scenes().Load("next");
  w.Step(70);
  EXPECT_EQ(localRuns, 0);
  EXPECT_EQ(globalRuns, 1);
  EXPECT_EQ(log.Count(kOwnerLost), 0);

  // The new scene gets a scheduler of its own.
  KXDelayScheduler* next = _KXDelayExtention::GetTiming(Find("N"));
  EXPECT_EQ(next->Object()->GetScene(), w.E().Scenes().FindLoaded("next"));
  EXPECT_THROW(_KXDelayExtention::DelayCall(static_cast<SceneObject*>(nullptr), 0.0f, [] {}), std::invalid_argument);
}

TEST_F(KXDelayTest, ANewSchedulerSkipsItsFirstFrame) {
  // Both the global scheduler and a scene's are created by the first call on them.
  int global = 0, local = 0;
  KXDelay::DelayCall(0.0f, [&] { ++global; });
  _KXDelayExtention::DelayCall(Find("Thing"), 0.0f, [&] { ++local; });
  EXPECT_TRUE(KXDelay::GetGTiming()->NeedSkipFirstFrame());
  w.Step();
  EXPECT_EQ(global, 0);
  EXPECT_EQ(local, 0);
  EXPECT_EQ(KXDelay::GetGTiming()->Clock(), 0.0);
  EXPECT_EQ(KXDelay::GetGTiming()->MaintenanceCounter(), 0);
  w.Step();
  EXPECT_EQ(global, 1);
  EXPECT_EQ(local, 1);
}

TEST_F(KXDelayTest, TimeScaleZeroHoldsGameTimeButNotRealTime) {
  Warm();
  Time::SetTimeScale(0);
  int timed = 0, repeat = 0, zero = 0, every = 0, real = 0;
  KXDelay::DelayCall(0.1f, [&] { ++timed; });
  KXDelay::DelayCallRepeat(0.05f, [&] { ++repeat; });
  KXDelay::DelayCall(0.0f, [&] { ++zero; });
  KXDelay::DelayCallEveryFrame([&] { ++every; });
  KXRealTimeDelayCall::sInstance()->DelayCall(0.1f, [&] { ++real; });
  w.Step(30);
  EXPECT_EQ(timed, 0);
  EXPECT_EQ(repeat, 0);
  EXPECT_EQ(zero, 1);
  EXPECT_EQ(every, 30);
  EXPECT_EQ(real, 1);
  Time::SetTimeScale(1);
  w.Step(7);
  EXPECT_EQ(timed, 1);
  EXPECT_GE(repeat, 1);
}

TEST_F(KXDelayTest, DumpListsPausedAndRunningCalls) {
  Warm();
  KXDelay::DelayCall("x", 1.0f, [] {});
  KXDelay::DelayPause("x");
  KXDelay::DelayCall(1.0f, [] {});
  EXPECT_EQ(KXDelay::DelayDump(),
            "所有 2 个定时器如下\n"
            "[PAUSE]  x\n"
            "       \n"
            "完成 ===========================\n");
  KXDelay::DelayKillAll();
  EXPECT_EQ(KXDelay::DelayDump(), "所有 0 个定时器如下\n完成 ===========================\n");
}

TEST_F(KXDelayTest, ErrorsEndOnlyTheirCallAndSurfaceOnePerFrame) {
  Warm();
  LogCapture log;
  int ok = 0;
  KXDelay::DelayCall(0.0f, [] { throw std::runtime_error("boom1"); });
  KXDelay::DelayCall(0.0f, [] { throw std::runtime_error("boom2"); });
  KXDelay::DelayCall(0.0f, KXDelay::Action());  // no action: fails when due
  KXDelay::DelayCall(0.0f, [&] { ++ok; });
  w.Step();
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(log.Count("boom1"), 1);
  EXPECT_EQ(log.Count("boom2"), 0);
  w.Step();
  EXPECT_EQ(log.Count("boom2"), 1);
  w.Step();
  EXPECT_EQ(log.Count("delayed call has no action"), 1);
  EXPECT_EQ(KXDelay::GetGTiming()->LiveCount(), 0u);

  // With a handler installed nothing is raised.
  std::vector<std::string> handled;
  KXDelay::GetGTiming()->SetErrorHandler([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      handled.push_back(x.what());
    }
  });
  log.Clear();
  KXDelay::DelayCallRepeat(0.0f, [] { throw std::runtime_error("boom3"); });
  w.Step(3);
  EXPECT_EQ(handled, (std::vector<std::string>{"boom3"}));  // the repeat ended with its error
  EXPECT_EQ(log.Count("boom3"), 0);
}

TEST_F(KXDelayTest, OneArgumentActionsReceiveTheirValue) {
  Warm();
  std::vector<int> got;
  KXDelay::DelayCall(0.0f, [&](int v) { got.push_back(v); }, 7);
  KXDelay::DelayCall("tagged", 0.0f, [&](int v) { got.push_back(v); }, 8);
  _KXDelayExtention::DelayCallEveryFrame(Find("Thing"), "each", [&](int v) { got.push_back(v); }, 9);
  EXPECT_TRUE(_KXDelayExtention::DelayContains(Find("Thing"), "each"));
  w.Step(2);  // the scene's scheduler skips the first of these
  EXPECT_EQ(got, (std::vector<int>{7, 8, 9}));
}

TEST_F(KXDelayTest, ThousandsOfCallsAcrossGrowthAndCompaction) {
  KXDelayScheduler* t = Warm();
  const int n = 3000;
  std::vector<int> seen;
  seen.reserve(n);
  // Even ones end after one pass; odd ones repeat every frame under one of five tags.
  for (int i = 0; i < n; ++i) {
    if (i % 2 == 0) KXDelay::DelayCall(0.0f, [&seen, i] { seen.push_back(i); });
    else KXDelay::DelayCallEveryFrame("r" + std::to_string(i % 10), [&seen, i] { seen.push_back(i); });
  }
  // 256, then +64 x the growth counter each time: 320, 448, 640, 896, 1216, 1600, 2048, 2560, 3136.
  EXPECT_EQ(t->Capacity(), 3136u);
  EXPECT_EQ(t->GrowthCounter(), 10);
  w.Step();
  std::vector<int> all(n);
  std::iota(all.begin(), all.end(), 0);
  EXPECT_EQ(seen, all);
  EXPECT_EQ(t->LiveCount(), 1500u);
  EXPECT_EQ(t->NextFreeSlot(), 3000u);  // ended calls cost nothing until compaction

  w.Step(63);
  EXPECT_EQ(t->NextFreeSlot(), 3000u);
  w.Step();  // the 65th counted frame compacts
  EXPECT_EQ(t->NextFreeSlot(), 1500u);
  EXPECT_EQ(t->Capacity(), 3136u);

  // Order and tags survived the move.
  seen.clear();
  w.Step();
  std::vector<int> odd;
  for (int i = 1; i < n; i += 2) odd.push_back(i);
  EXPECT_EQ(seen, odd);
  EXPECT_EQ(KXDelay::DelayKill("r3"), 300);
  EXPECT_TRUE(KXDelay::DelayPause("r5"));
  seen.clear();
  w.Step();
  std::vector<int> rest;
  for (int i : odd)
    if (i % 10 != 3 && i % 10 != 5) rest.push_back(i);
  EXPECT_EQ(seen, rest);
  EXPECT_TRUE(KXDelay::DelayIsPause("r5"));
  EXPECT_FALSE(KXDelay::DelayIsPause("r7"));

  // Kill all: fresh arrays, clock back to 0, the growth counter halved plus one.
  KXDelay::DelayKillAll();
  EXPECT_EQ(t->Capacity(), 256u);
  EXPECT_EQ(t->NextFreeSlot(), 0u);
  EXPECT_EQ(t->GrowthCounter(), 6);
  EXPECT_EQ(t->Clock(), 0.0);
  EXPECT_FALSE(KXDelay::DelayContains("r7"));
  seen.clear();
  w.Step(3);
  EXPECT_TRUE(seen.empty());
}

TEST_F(KXDelayTest, KillAllFromInsideAnActionStopsThePass) {
  Warm();
  int after = 0, again = 0;
  KXDelay::DelayCallEveryFrame([&] {
    ++again;
    KXDelay::DelayKillAll();
  });
  KXDelay::DelayCall(0.0f, [&] { ++after; });
  w.Step(3);
  EXPECT_EQ(again, 1);
  EXPECT_EQ(after, 0);
}
