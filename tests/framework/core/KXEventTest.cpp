// The event bus: delivery in subscription order by type with the sent value, removal by receiver, type and
// tag, receivers that die, subscribing and unsubscribing and sending from inside a callback, a callback that
// throws, and sends while the engine does not run.
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "framework/core/KXEvent.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
enum class Ev : std::int32_t { Zero = 0, One = 1 };

class KXEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.LoadScene("s", [this](Scene& s) {
      a = s.CreateObject("A");
      b = s.CreateObject("B");
      c = s.CreateObject("C");
    });
    KXEvent::RemoveListenrInternal();  // what earlier tests left goes with their dead receivers
    ASSERT_TRUE(KXEvent::Subscriptions().empty());
  }
  void TearDown() override {
    for (SceneObject* o : {a, b, c}) KXEvent::RemoveListenr(o);
  }
  // A callback that records its name and the value sent.
  KXEventCallback Log(const std::string& name) {
    return [this, name](const std::any& d) {
      log.push_back(name + (d.has_value() ? "=" + std::to_string(std::any_cast<int>(d)) : ""));
    };
  }

  TestWorld w;
  SceneObject *a = nullptr, *b = nullptr, *c = nullptr;
  std::vector<std::string> log;
};
}  // namespace

TEST_F(KXEventTest, DeliversInSubscriptionOrderToTheTypeOnly) {
  KXEvent::AddListener(b, Ev::One, Log("b1"));
  KXEvent::AddListener(a, Ev::One, Log("a1"));
  KXEvent::AddListener(a, Ev::Zero, Log("a0"));
  KXEvent::AddListener(c, Ev::One, Log("c1"));
  KXEvent::AddListener(a, Ev::One, Log("a1again"));  // a second subscription is delivered on its own
  KXEvent::SendEvent(Ev::One, std::any(7));
  EXPECT_EQ(log, (std::vector<std::string>{"b1=7", "a1=7", "c1=7", "a1again=7"}));
  log.clear();
  KXEvent::SendEvent(Ev::Zero);
  EXPECT_EQ(log, (std::vector<std::string>{"a0"}));
}

TEST_F(KXEventTest, RemovalByReceiverTypeAndTag) {
  KXEvent::AddListener(a, Ev::One, Log("a-ui"), "ui");
  KXEvent::AddListener(a, Ev::One, Log("a-hud"), "hud");
  KXEvent::AddListener(a, Ev::Zero, Log("a0-ui"), "ui");
  KXEvent::AddListener(a, Ev::One, Log("a-untagged"));
  KXEvent::AddListener(b, Ev::One, Log("b-ui"), "ui");
  KXEvent::RemoveListenr(a, std::string("ui"));
  KXEvent::SendEvent(Ev::One);
  KXEvent::SendEvent(Ev::Zero);
  EXPECT_EQ(log, (std::vector<std::string>{"a-hud", "a-untagged", "b-ui"}));
  log.clear();
  KXEvent::RemoveListenr(a, Ev::One);
  KXEvent::SendEvent(Ev::One);
  EXPECT_EQ(log, (std::vector<std::string>{"b-ui"}));
  KXEvent::RemoveListenr(b);
  EXPECT_TRUE(KXEvent::Subscriptions().empty());
}

TEST_F(KXEventTest, ADestroyedReceiverIsNotCalledAndGoes) {
  KXEvent::AddListener(a, Ev::One, Log("a"));
  KXEvent::AddListener(b, Ev::One, Log("b"));
  KXEvent::AddListener(c, Ev::One, Log("c"));
  Destroy(b);
  w.Step();  // destruction happens at the end of the frame
  KXEvent::SendEvent(Ev::One);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
  ASSERT_EQ(KXEvent::Subscriptions().size(), 2u);
  // Asking to remove a gone receiver removes every subscription whose receiver is gone.
  SceneObject* b2 = w.E().Scenes().ActiveScene()->CreateObject("B2");
  KXEvent::AddListener(b2, Ev::One, Log("b2"));
  DestroyImmediate(b2);
  DestroyImmediate(c);
  KXEvent::RemoveListenr(Handle<SceneObject>());
  ASSERT_EQ(KXEvent::Subscriptions().size(), 1u);
  EXPECT_EQ(KXEvent::Subscriptions()[0].Receiver.Get(), a);
  b = c = nullptr;
}

TEST_F(KXEventTest, CallbacksMaySubscribeUnsubscribeAndSendDuringASend) {
  KXEvent::AddListener(a, Ev::Zero, Log("a0"));
  KXEvent::AddListener(a, Ev::One, [this](const std::any&) {
    log.push_back("a");
    KXEvent::RemoveListenr(c);                         // not reached yet: skipped in this send
    KXEvent::AddListener(a, Ev::One, Log("late"));     // appended: reached in this send
    KXEvent::AddListener(a, Ev::Zero, Log("late0"));   // another type: not called now
  });
  KXEvent::AddListener(b, Ev::One, [this](const std::any&) {
    log.push_back("b");
    KXEvent::SendEvent(Ev::Zero);  // a nested send walks the whole list itself
    // The outer send is still walking: this removal (of entries before this one) is only a mark, so the
    // walk does not lose its place and still reaches the subscription added above.
    KXEvent::RemoveListenr(a, Ev::Zero);
  });
  KXEvent::AddListener(c, Ev::One, Log("c"));
  KXEvent::SendEvent(Ev::One);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a0", "late0", "late"}));
  EXPECT_FALSE(KXEvent::IsSending());
  // The marks went with the next purge.
  KXEvent::RemoveListenrInternal();
  for (const _EventData& d : KXEvent::Subscriptions()) {
    EXPECT_FALSE(d.Dirty);
    EXPECT_NE(d.Receiver.Get(), c);
  }
}

TEST_F(KXEventTest, AThrowingCallbackEndsTheSendAndLeavesTheBusUsable) {
  KXEvent::AddListener(a, Ev::One, [](const std::any&) { throw std::runtime_error("boom"); });
  KXEvent::AddListener(b, Ev::One, Log("b"));
  EXPECT_THROW(KXEvent::SendEvent(Ev::One), std::runtime_error);
  EXPECT_TRUE(log.empty());  // later subscribers were not called
  EXPECT_FALSE(KXEvent::IsSending());
  KXEvent::RemoveListenr(a);  // removed at once, not only marked
  ASSERT_EQ(KXEvent::Subscriptions().size(), 1u);
  KXEvent::SendEvent(Ev::One);
  EXPECT_EQ(log, (std::vector<std::string>{"b"}));
}

TEST(KXEventNoEngine, SendingWithoutARunningEngineDoesNothing) {
  int calls = 0;
  {
    TestWorld w;
    SceneObject* o = w.LoadScene("s", [](Scene& s) { s.CreateObject("O"); })->FindRoot("O");
    KXEvent::AddListener(o, Ev::One, [&](const std::any&) { ++calls; });
  }
  KXEvent::SendEvent(Ev::One);
  EXPECT_EQ(calls, 0);
}
