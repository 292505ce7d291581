// Real-time delayed calls and cross-thread requests run on the main thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "framework/core/KXMTDelayCallManager.h"
#include "framework/core/KXRealTimeDelayCall.h"
#include "framework/platform/KXDontDestroy.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {
class RealTimeTest : public ::testing::Test {
 protected:
  // An empty scene is enough, as the hosts under test live in the persistent one.
  void SetUp() override { w.LoadScene("s", [](Scene&) {}); }
  TestWorld w;
};
}  // namespace

TEST_F(RealTimeTest, HostIsAPersistentObjectUnderTheRoot) {
  KXRealTimeDelayCall* rt = KXRealTimeDelayCall::sInstance();
  EXPECT_EQ(rt, KXRealTimeDelayCall::sInstance());
  EXPECT_EQ(rt->Object()->Name(), "KXRealTimeDelayCall");
  EXPECT_EQ(rt->Object()->Parent(), KXDontDestroy::sInstance());
  EXPECT_TRUE(rt->Object()->GetScene()->IsPersistent());
}

TEST_F(RealTimeTest, WalkRunsDueEntriesInOrderAndSurvivesErrors) {
  KXRealTimeDelayCall* rt = KXRealTimeDelayCall::sInstance();
  LogCapture log;
  std::vector<std::string> order;
  rt->DelayCall(0.0f, [&] {
    order.push_back("a");
    // The walk must log this error and carry on, or b and c would not run in the same frame.
    throw std::runtime_error("rt boom");
  });
  // Comparisons with NaN are false, so this entry never counts as due and stays in the list.
  rt->DelayCall(std::numeric_limits<float>::quiet_NaN(), [&] { order.push_back("nan"); });
  rt->DelayCall(0.0f, [&] {
    order.push_back("b");
    // Appended during the walk: judged in this same walk against the time it read.
    rt->DelayCall(0.0f, [&] { order.push_back("c"); });
    // Also looked at in this walk but not yet due, so it waits beside the NaN entry; those are the
    // two left below.
    rt->DelayCall(0.5f, [&] { order.push_back("d"); });
  });
  w.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(log.Count("rt boom"), 1);
  ASSERT_EQ(rt->_Actions.size(), 2u);
  // Forty frames are about 0.67 s, past the half second that d waits.
  w.Step(40);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(rt->_Actions.size(), 1u);  // the NaN entry never fires
}

TEST_F(RealTimeTest, DelayIsRealSecondsWhateverTheTimeScale) {
  KXRealTimeDelayCall* rt = KXRealTimeDelayCall::sInstance();
  w.Step();
  Time::SetTimeScale(0.25f);
  int runs = 0;
  // Chosen to fall between frame 30 (0.5 s) and frame 31 (about 0.517 s). Scaled time would have
  // reached only about 0.13 s by then, so a run at frame 31 proves real time is used.
  rt->DelayCall(0.505f, [&] { ++runs; });
  w.Step(30);  // 0.5 s
  EXPECT_EQ(runs, 0);
  w.Step();
  EXPECT_EQ(runs, 1);
}

TEST_F(RealTimeTest, CrossThreadRequestsRunOnTheMainThread) {
  // The manager is first fetched here, on the main thread, because it creates a scene object; the
  // workers then find it ready.
  KXMTDelayCallManager* m = KXMTDelayCallManager::sInstance();
  EXPECT_TRUE(m->mBehaviour->Object()->GetScene()->IsPersistent());
  const std::thread::id mainId = std::this_thread::get_id();
  std::atomic<int> ran{0}, offMain{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 25; ++i)
        KXMTDelayCallManager::sInstance()->MTDelayCall(0.1f, [&] {
          ++ran;
          if (std::this_thread::get_id() != mainId) ++offMain;
        });
    });
  // Joined before any frame runs, so all 100 requests are queued and none can have started.
  for (auto& t : threads) t.join();
  EXPECT_EQ(ran.load(), 0);
  // Three frames are 0.05 s, short of the 0.1 s delay; the ten after them take it well past.
  w.Step(3);
  EXPECT_EQ(ran.load(), 0);
  w.Step(10);
  EXPECT_EQ(ran.load(), 100);
  EXPECT_EQ(offMain.load(), 0);
  // The queue is shared between threads and may only be looked at under its lock.
  std::lock_guard<std::mutex> lock(KXMTDelayCallManager::sExecuteLock);
  EXPECT_TRUE(KXMTDelayCallManager::mExecuteOnMainThread.empty());
}

TEST_F(RealTimeTest, CrossThreadDelayCountsFromThePickUp) {
  KXMTDelayCallManager* m = KXMTDelayCallManager::sInstance();
  m->mBehaviour->SetEnabled(false);  // hold the pick-up back
  int runs = 0;
  std::thread([&] { m->MTDelayCall(0.5f, [&] { ++runs; }); }).join();
  // A full second passes, twice the delay, with the request still in the queue.
  w.Step(60);
  EXPECT_EQ(runs, 0);
  m->mBehaviour->SetEnabled(true);
  // About 0.33 s after the pick-up, so still waiting. The next 15 frames bring it to about 0.58 s,
  // past the half second.
  w.Step(20);
  EXPECT_EQ(runs, 0);
  w.Step(15);
  EXPECT_EQ(runs, 1);
}

TEST_F(RealTimeTest, KilledRequestsNeverRun) {
  KXMTDelayCallManager* m = KXMTDelayCallManager::sInstance();
  int before = 0, started = 0, fromThread = 0, kept = 0;
  auto h1 = m->MTDelayCall(0.1f, [&] { ++before; });
  m->MTKillDelayCall(h1);  // not yet picked up: never starts
  auto h2 = m->MTDelayCall(0.1f, [&] { ++started; });
  auto h3 = m->MTDelayCall(0.1f, [&] { ++fromThread; });
  m->MTDelayCall(0.1f, [&] { ++kept; });
  // One frame picks the queue up and starts the three live requests, but is too short for their
  // delay to end.
  w.Step();
  EXPECT_TRUE(h2->IsStarted());
  EXPECT_FALSE(h1->IsStarted());
  m->MTKillDelayCall(h2);  // started, killed on the main thread
  // The same kill from another thread, joined first so that it is in place before the delay can
  // run out.
  std::thread([&] { m->MTKillDelayCall(h3); }).join();
  w.Step(30);
  EXPECT_EQ(before, 0);
  EXPECT_EQ(started, 0);
  EXPECT_EQ(fromThread, 0);
  // The untouched request still runs, so a kill affects only the handle it was given.
  EXPECT_EQ(kept, 1);
}

TEST(MyRealTimeWaitForSecondsTest, WaitsForRealTimeSinceItBegan) {
  TestWorld w;
  // Lets the clock move off zero first, to show that the wait counts from its own beginning.
  w.Step(6);
  MyRealTimeWaitForSeconds wait(0.05f);
  EXPECT_TRUE(wait.KeepWaiting());
  EXPECT_FLOAT_EQ(wait.Current(), 0.0f);
  // Four frames are about 0.067 s, just over the 0.05 s asked for.
  w.Step(4);
  EXPECT_FALSE(wait.KeepWaiting());
  EXPECT_NEAR(wait.Current(), 4.0f / 60.0f, 1e-5);
  // Starts the wait over from the present moment, so the same object can be used again.
  wait.Reset();
  EXPECT_TRUE(wait.KeepWaiting());
}
