// The platform binding: lazily created services, the choice of binding, the empty and Android bindings' ad
// answers, the Android event service's name cleaning and call order, and the stand-in rating and catalogue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bridge/Bridge.h"
#include "framework/core/KXLog.h"
#include "framework/platform/KXAndroidClass.h"
#include "framework/platform/KXAndroidImpl.h"
#include "framework/platform/KXEmptyImpl.h"
#include "framework/platform/KXImpl.h"
#include "framework/platform/KXStandaloneImpl.h"
#include "framework/platform/analytics/KXAnalytics.h"
#include "framework/platform/analytics/KXTencentMTA.h"
#include "framework/platform/analytics/KXUMeng.h"
#include "tests/support/TestWorld.h"

using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// Drives the platform binding through its public interface and checks which services get created,
// what answers the callbacks receive and what reaches a fake plugin. The counting services tally
// their constructions in one global that the fixture clears, while the Android tests register a
// fake plugin class with the bridge and read back its recorded calls. The bound instance is shared
// by the whole process, so the fixture drops it before and after each test. A test has to choose
// or inject its binding before calling sInstance, because a first call with nothing bound makes
// the default itself.
struct Counts {
  int ad = 0, event = 0, rate = 0, moreapps = 0;
};
Counts gCounts;

// The counting types add only a constructor and inherit the empty services' behaviour, so a count
// says how often a service was made, not how often it was used.
struct CountingAD : KXEmptyAD {
  CountingAD() { ++gCounts.ad; }
};
struct CountingEvent : KXEmptyLog {
  CountingEvent() { ++gCounts.event; }
};
struct CountingRate : KXEmptyRATE {
  CountingRate() { ++gCounts.rate; }
};
struct CountingMoreApps : KXEmptyMoreApps {
  CountingMoreApps() { ++gCounts.moreapps; }
};
using CountingBinding = KXImpl<CountingAD, CountingEvent, CountingRate, CountingMoreApps>;

class KXInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gCounts = {};
    // Null means that nothing is bound yet. A binding left by an earlier test would make
    // UseBinding return false, since it accepts one choice per process.
    KXInterface::SetInstanceForTests(nullptr);
  }
  void TearDown() override {
    KXInterface::SetInstanceForTests(nullptr);
    // Some tests switch logging on. Switching it off here also covers a test that stopped early at
    // a failed ASSERT.
    KXLog::SetEnabled(false);
  }
};

// A stand-in for the phone's plugin that records its calls and reports the loaded state it is given.
struct FakePlugin {
  // The ready handlers read these flags at each call, so a test can change them after Install and
  // the next query sees the new value.
  bool rewardLoaded = false, pageLoaded = false;
  std::vector<std::string> calls;

  // The constructor and the handlers capture this object's address, so it has to stay in place for
  // as long as the class is registered. The destructor ends the registration.
  void Install() {
    engine::BridgeClassDef def;
    def.constructor = [this](const engine::BridgeArgs&) {
      auto inst = std::make_shared<engine::BridgeInstance>();
      // Builds a handler that stores the method name followed by its arguments, separated by
      // spaces: a banner call with true becomes "BannerAdShow true", and an argument without a
      // text form becomes "null". The name is captured by value because the handler outlives the
      // loop that names it.
      auto record = [this](std::string name) {
        return [this, name](const engine::BridgeArgs& a) -> engine::BridgeValue {
          std::string c = name;
          for (auto& v : a) c += " " + engine::Bridge::AsText(v).value_or("null");
          calls.push_back(c);
          return std::monostate{};
        };
      };
      for (const char* m : {"BannerAdShow", "BannerAdDestroy", "RewardAdShow", "PageAdShow", "LogEvent"})
        inst->AddMethod(m, record(m));
      // The ready queries answer from the flags and are not recorded, so the call list holds only
      // the methods that do something.
      inst->AddMethod("RewardAdIsReady", [this](const engine::BridgeArgs&) -> engine::BridgeValue {
        return rewardLoaded;
      });
      inst->AddMethod("PageAdIsReady", [this](const engine::BridgeArgs&) -> engine::BridgeValue {
        return pageLoaded;
      });
      return inst;
    };
    engine::Bridge::Register(KXAndroidClass::kJavaClass, def);
    // The wrapper keeps one shared plugin object. Dropping it makes the next call construct an
    // instance from the definition just registered.
    KXAndroidClass::ResetInstance();
  }
  // Both steps are needed: unregistering stops new instances from being built, and the reset drops
  // the shared one, whose handlers still point at this object.
  ~FakePlugin() {
    engine::Bridge::Unregister(KXAndroidClass::kJavaClass);
    KXAndroidClass::ResetInstance();
  }
};

}  // namespace

TEST_F(KXInterfaceTest, ServicesAreCreatedOnFirstUseAndThenKept) {
  KXInterface::SetInstanceForTests(std::make_unique<CountingBinding>());
  KXInterface* b = KXInterface::sInstance();
  // Neither building the binding nor fetching it may create a service, so the sum is still zero
  // here.
  EXPECT_EQ(gCounts.ad + gCounts.event + gCounts.rate + gCounts.moreapps, 0);

  // The event service first creates only the event service.
  IKXEVENT* log = b->log();
  EXPECT_EQ(gCounts.event, 1);
  EXPECT_EQ(gCounts.ad, 0);
  EXPECT_EQ(gCounts.rate, 0);

  IKXAD* ad = b->ad();
  // The second request returns the same pointer, and the counts below stay at one, so the service
  // was kept and not rebuilt.
  EXPECT_EQ(b->ad(), ad);
  EXPECT_EQ(b->log(), log);
  EXPECT_EQ(gCounts.ad, 1);
  EXPECT_EQ(gCounts.event, 1);
  EXPECT_EQ(KXInterface::sInstance(), b);
}

TEST_F(KXInterfaceTest, BindingIsChosenByNameAndLogsItsConstruction) {
  TestWorld w;
  KXLog::SetEnabled(true);
  LogCapture logs;
  struct Case {
    const char* name;
    const char* line;
  };
  for (Case c : {Case{"standalone", "KXStandaloneImpl()"}, Case{"empty", "KXEmptyImpl()"},
                 Case{"android", "KXAndroidImpl()"}}) {
    SCOPED_TRACE(c.name);
    KXInterface::SetInstanceForTests(nullptr);  // each case is a process of its own
    // The capture accumulates lines, so it is emptied to let the count of 1 apply to this case
    // alone.
    logs.Clear();
    ASSERT_TRUE(KXInterface::UseBinding(c.name));
    // The line is already logged before sInstance is called, which shows that UseBinding
    // constructs the binding itself.
    EXPECT_EQ(logs.Count(c.line), 1);
  }
  // Relies on "android" being the last case of the loop, since that is the binding still in force
  // here.
  EXPECT_NE(dynamic_cast<KXAndroidImpl*>(KXInterface::sInstance()), nullptr);

  // An unknown name binds nothing.
  KXInterface::SetInstanceForTests(nullptr);
  EXPECT_FALSE(KXInterface::UseBinding("phone"));

  // With nothing chosen the desktop binds the simulated ads.
  EXPECT_STREQ(KXInterface::DefaultBindingName(), "standalone");
  // The refused name left nothing bound, so this first sInstance call creates the default.
  EXPECT_NE(dynamic_cast<KXStandaloneImpl*>(KXInterface::sInstance()), nullptr);
  EXPECT_NE(dynamic_cast<KXStandaloneAD*>(KXInterface::sInstance()->ad()), nullptr);
}

TEST_F(KXInterfaceTest, AProcessBindsOnceAndRefusesAnyLaterChoice) {
  TestWorld w;
  LogCapture logs;
  ASSERT_TRUE(KXInterface::UseBinding("empty"));
  KXInterface* bound = KXInterface::sInstance();
  IKXAD* ad = bound->ad();
  // The list includes the name already bound and one that is unknown. All four get the same
  // refusal, so the outcome does not depend on the name once something is bound.
  for (const char* again : {"standalone", "empty", "android", "phone"}) {
    SCOPED_TRACE(again);
    logs.Clear();
    EXPECT_FALSE(KXInterface::UseBinding(again));
    EXPECT_EQ(logs.Count("the platform binding is chosen once per process"), 1);
    EXPECT_EQ(KXInterface::sInstance(), bound);
    EXPECT_EQ(KXInterface::sInstance()->ad(), ad) << "the services stay too";
  }
  // The default made by a first use is a binding as well.
  KXInterface::SetInstanceForTests(nullptr);
  KXInterface* fallback = KXInterface::sInstance();
  EXPECT_FALSE(KXInterface::UseBinding("empty"));
  EXPECT_EQ(KXInterface::sInstance(), fallback);
  EXPECT_NE(dynamic_cast<KXStandaloneImpl*>(fallback), nullptr);
}

TEST_F(KXInterfaceTest, EmptyAdsAreAlwaysReadyAndAnswerTrueAtOnce) {
  ASSERT_TRUE(KXInterface::UseBinding("empty"));
  IKXAD* ad = KXInterface::sInstance()->ad();
  EXPECT_TRUE(ad->RewardAdIsReady());
  EXPECT_TRUE(ad->PageAdIsReady());
  std::vector<bool> answers;
  ad->RewardAdShow([&](bool b) { answers.push_back(b); });
  ad->__不要直接调用PageAdShowNow立刻无条件显示([&](bool b) { answers.push_back(b); });
  // No frame is stepped between the shows and this check, so both answers must have been given
  // inside the calls.
  EXPECT_EQ(answers, (std::vector<bool>{true, true}));
  // Null callbacks and banners do nothing and raise nothing.
  EXPECT_NO_THROW(ad->RewardAdShow(nullptr));
  EXPECT_NO_THROW(ad->__不要直接调用PageAdShowNow立刻无条件显示(nullptr));
  EXPECT_NO_THROW(ad->BannerAdShow(true));
  EXPECT_NO_THROW(ad->BannerAdDestroy());
}

TEST_F(KXInterfaceTest, AndroidShowsOnlyWhatThePluginHasLoaded) {
  FakePlugin plugin;
  plugin.Install();
  ASSERT_TRUE(KXInterface::UseBinding("android"));
  IKXAD* ad = KXInterface::sInstance()->ad();

  std::vector<bool> answers;
  // Both loaded flags are still false, so each show answers false and sends no show call to the
  // plugin. The readiness queries leave no trace in the recorded calls.
  ad->RewardAdShow([&](bool b) { answers.push_back(b); });
  ad->__不要直接调用PageAdShowNow立刻无条件显示([&](bool b) { answers.push_back(b); });
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));  // at once, inside the call
  EXPECT_TRUE(plugin.calls.empty());

  plugin.rewardLoaded = plugin.pageLoaded = true;
  EXPECT_TRUE(ad->RewardAdIsReady());
  ad->RewardAdShow([&](bool b) { answers.push_back(b); });
  // A null callback does not prevent the show: PageAdShow still appears in the plugin's list
  // below.
  ad->__不要直接调用PageAdShowNow立刻无条件显示(nullptr);
  ad->BannerAdShow(true);
  ad->BannerAdDestroy();
  // Only the reward show carried a callback in the second round, so the two earlier false answers
  // are followed by a single true. It arrives although the fake plugin sends nothing back about
  // the ad.
  EXPECT_EQ(answers, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(plugin.calls,
            (std::vector<std::string>{"RewardAdShow", "PageAdShow", "BannerAdShow true", "BannerAdDestroy"}));
}

TEST_F(KXInterfaceTest, AndroidWithoutThePluginPassesTheBridgeFailureOn) {
  engine::Bridge::Unregister(KXAndroidClass::kJavaClass);
  ASSERT_TRUE(KXInterface::UseBinding("android"));
  // Choosing the Android binding works without the plugin. The BridgeError surfaces only when the
  // service is used, and the service does not turn it into a false answer.
  EXPECT_THROW(KXInterface::sInstance()->ad()->PageAdIsReady(), engine::BridgeError);
  // Not cached: once the plugin is there the next call reaches it.
  FakePlugin plugin;
  plugin.Install();
  plugin.pageLoaded = true;
  EXPECT_TRUE(KXInterface::sInstance()->ad()->PageAdIsReady());
}

TEST_F(KXInterfaceTest, AndroidEventsAreCleanedAndSentToTheSdksThenThePlugin) {
  // The dot becomes a space and the parentheses are dropped while the text between them stays, so
  // "Btn.Click(ok)" turns into "Btn Clickok". A null pointer yields the word "null", and a name
  // without such characters passes unchanged.
  EXPECT_EQ(KXAndroidEvent::CleanName("Btn.Click(ok)"), "Btn Clickok");
  EXPECT_EQ(KXAndroidEvent::CleanName(nullptr), "null");
  EXPECT_EQ(KXAndroidEvent::CleanName("Start Game"), "Start Game");

  FakePlugin plugin;
  plugin.Install();
  std::vector<std::string> order;
  // Registers a fake SDK class with one static method and returns a handle to it. The handler
  // keeps a reference to the local order list, so the class has to be unregistered before this
  // test ends.
  auto sdk = [&](const char* javaName, const char* method) {
    engine::BridgeClassDef def;
    def.statics[method] = [&order, javaName](const engine::BridgeArgs& a) -> engine::BridgeValue {
      std::string c = javaName;
      for (auto& v : a) c += " " + engine::Bridge::AsText(v).value_or("null");
      order.push_back(c);
      return std::monostate{};
    };
    engine::Bridge::Register(javaName, def);
    return std::make_shared<engine::JavaClass>(javaName);
  };
  // These static handles decide whether an SDK hears of an event, so filling them stands for the
  // SDKs having been started.
  KXTencentMTA::sTencentMtaStatServiceClazz = sdk("test.StatService", "trackCustomKVEvent");
  KXUMeng::sMobclickAgent = sdk("test.MobclickAgent", "onEvent");

  ASSERT_TRUE(KXInterface::UseBinding("android"));
  KXAnalytics::LogEvent("Btn.Click(ok)");
  // Both fakes append to the same list, so this comparison fixes their order as well as their
  // arguments. The cleaned name is the second argument in both calls, but the first SDK also takes
  // a third one.
  EXPECT_EQ(order, (std::vector<std::string>{"test.StatService event Btn Clickok 次数",
                                             "test.MobclickAgent anyevent Btn Clickok"}));
  EXPECT_EQ(plugin.calls, std::vector<std::string>{"LogEvent Btn Clickok"});

  // Before the SDKs are started their handles are empty: only the plugin hears of the event.
  KXTencentMTA::sTencentMtaStatServiceClazz.reset();
  KXUMeng::sMobclickAgent.reset();
  engine::Bridge::Unregister("test.StatService");
  engine::Bridge::Unregister("test.MobclickAgent");
  KXAnalytics::LogEvent("Start Game");
  // Still the two entries of the first event: with both handles empty, the second one added
  // nothing here.
  EXPECT_EQ(order.size(), 2u);
  EXPECT_EQ(plugin.calls.back(), "LogEvent Start Game");
}

TEST_F(KXInterfaceTest, DesktopAndEmptyServicesLogEventsAndShowTestMessages) {
  TestWorld w;
  KXLog::SetEnabled(true);
  LogCapture logs;
  struct Case {
    const char* binding;
    const char* rateMessage;
  };
  for (Case c : {Case{"standalone", "这是评星功能"}, Case{"empty", "你点击了 Rate 评星"}}) {
    SCOPED_TRACE(c.binding);
    // Without this the second case would be refused, because the first one has already bound the
    // process.
    KXInterface::SetInstanceForTests(nullptr);
    ASSERT_TRUE(KXInterface::UseBinding(c.binding));
    // The dialog log is emptied for each case so that index 0 is this binding's rating message and
    // index 1 its catalogue message, in the order of the calls below.
    w.E().Dialog().ClearLog();
    logs.Clear();
    KXAnalytics::LogEvent("share btn");
    EXPECT_EQ(logs.Count("share btn"), 1);
    KXInterface::sInstance()->rate()->Rate();
    KXInterface::sInstance()->moreapps()->Open();
    const auto& shown = w.E().Dialog().ShownLog();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].message, c.rateMessage);
    EXPECT_EQ(shown[1].message, "你点击了MoreApps");
  }
}
