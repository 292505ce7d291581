// The vibrator's half-second throttle and failure message, and the native plugin's calls through the bridge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/bridge/Bridge.h"
#include "engine/core/Time.h"
#include "framework/platform/KXAndroidClass.h"
#include "framework/platform/KXVibrator.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {
// Moves a test world's clock frame by frame and checks which vibration requests reach the plugin
// and what is shown when the plugin fails. The remaining tests register lambdas as Java classes
// with the bridge and compare the recorded method names and arguments. Registrations and recorded
// calls belong to the process and not to a world, so the tests clear or replace them before use.
// An unregistered class makes the direct bridge wrappers throw, while the vibrator turns the
// failure into a message box.
class KXVibratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KXVibratorDesktop::Register();
    KXVibratorDesktop::ClearCalls();
    w.LoadScene("s", [](Scene&) {});
  }
  void TearDown() override { KXVibratorDesktop::Register(); }
  TestWorld w;
};
}  // namespace

TEST_F(KXVibratorTest, AcceptsOneRequestPerHalfSecondOfRealTime) {
  // Frames stepped before each request, and whether it reaches the plugin.
  struct Case {
    int frames;
    bool accepted;
  } cases[] = {
      {0, true},    // the first request: no earlier one
      {0, false},   // same moment
      {20, false},  // 0.33 s after the accepted one
      {9, false},   // 0.48 s
      {2, true},    // 0.52 s
      {31, true},   // 0.52 s again
      {1, false},
  };
  size_t expected = 0;
  for (const Case& c : cases) {
    // The steps add up from the last accepted request, because a refused one does not restart the
    // wait. The fifth request comes 20 + 9 + 2 = 31 frames after the first, about 0.52 s at 60
    // frames a second, though only 2 frames after the one before it.
    w.Step(c.frames);
    KXVibrator::Vibrate(40);
    if (c.accepted) ++expected;
    EXPECT_EQ(KXVibratorDesktop::Calls().size(), expected) << "after " << c.frames << " frames";
  }
  EXPECT_EQ(KXVibratorDesktop::Calls().front(), 40);
  // The last case stepped one frame and was refused, so the stored time is still that of the
  // accepted request, 1/60 s ago.
  EXPECT_NEAR(KXVibrator::LastVibrateTime(), Time::RealtimeSinceStartup() - 1.0 / 60, 1e-6);
}

TEST(KXVibrator, ANewEngineStartsWithoutAnEarlierRequest) {
  KXVibratorDesktop::Register();
  KXVibratorDesktop::ClearCalls();
  {
    // The inner scope destroys the first engine before the second one is built.
    TestWorld first;
    // 100 frames put the first request at about 1.67 s. If that time were kept, it would lie ahead
    // of the second engine's clock and the request there would look too early.
    first.Step(100);
    KXVibrator::Vibrate(10);
  }
  TestWorld second;  // its real time starts again at 0
  KXVibrator::Vibrate(10);
  EXPECT_EQ(KXVibratorDesktop::Calls().size(), 2u);
}

TEST_F(KXVibratorTest, APluginFailureShowsTheMessageWithTheException) {
  BridgeClassDef broken;
  broken.statics["vibrate"] = [](const BridgeArgs&) -> BridgeValue { throw BridgeError("SecurityException"); };
  Bridge::Register(KXVibrator::kJavaClass, broken);
  KXVibrator::Vibrate(20);
  // The reference follows the live log, so the second failure is read through it further down.
  auto& log = w.E().Dialog().ShownLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].message, "震动失效，请检查 Assets\\KX\\Plugins\\Android\\KXVibrator.jar, ex=SecurityException");

  // With the class gone the failure has another cause, but it must reach the player through the
  // same kind of box.
  Bridge::Unregister(KXVibrator::kJavaClass);
  // 40 frames are about 0.67 s, enough to pass the half-second limit even if the failed request
  // started the wait.
  w.Step(40);
  KXVibrator::Vibrate(20);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[1].message.find("ClassNotFoundException: com.kx.vibrator.KXVibrator"), std::string::npos);
}

TEST(KXAndroidClass, OneSharedPluginObjectCarriesTheCallsAndTheirArguments) {
  // The shared object and the registration are both removed first, since either one could let
  // GetInstance succeed.
  KXAndroidClass::ResetInstance();
  Bridge::Unregister(KXAndroidClass::kJavaClass);
  EXPECT_THROW(KXAndroidClass::GetInstance(), BridgeError);  // absent: reported, not cached

  struct Record {
    int made = 0;
    std::vector<std::string> calls;
    bool rewardReady = true;
  };
  // The handlers stored in the bridge share ownership of the record, so it stays valid for as long
  // as any of them exists.
  auto rec = std::make_shared<Record>();
  BridgeClassDef def;
  def.constructor = [rec](const BridgeArgs&) {
    // Counts constructions. It must end at 1, however many calls go through the wrapper.
    ++rec->made;
    auto inst = std::make_shared<BridgeInstance>();
    auto note = [rec](std::string name) {
      return [rec, name](const BridgeArgs& a) -> BridgeValue {
        std::string line = name;
        for (auto& v : a) line += " " + Bridge::AsText(v).value_or("null");
        rec->calls.push_back(line);
        return std::monostate{};
      };
    };
    for (const char* m : {"BannerAdShow", "BannerAdDestroy", "RewardAdShow", "PageAdShow", "LogEvent", "onShare"})
      inst->AddMethod(m, note(m));
    inst->AddMethod("RewardAdIsReady", [rec](const BridgeArgs&) -> BridgeValue { return rec->rewardReady; });
    inst->AddMethod("PageAdIsReady", [](const BridgeArgs&) -> BridgeValue { return false; });
    return inst;
  };
  Bridge::Register(KXAndroidClass::kJavaClass, def);

  KXAndroidClass& a = KXAndroidClass::GetInstance();
  EXPECT_EQ(&KXAndroidClass::GetInstance(), &a);
  a.BannerAdShow(true);
  a.BannerAdShow(false);
  a.BannerAdDestroy();
  a.LogEvent("Start Game");
  a.onShare("look");
  EXPECT_TRUE(a.RewardAdIsReady());
  // The second answer differs from the first, so readiness is asked of the plugin each time and
  // not remembered.
  rec->rewardReady = false;
  EXPECT_FALSE(a.RewardAdIsReady());
  EXPECT_FALSE(a.PageAdIsReady());
  EXPECT_EQ(rec->made, 1);
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"BannerAdShow true", "BannerAdShow false", "BannerAdDestroy",
                                                   "LogEvent Start Game", "onShare look"}));
  KXAndroidClass::ResetInstance();
  Bridge::Unregister(KXAndroidClass::kJavaClass);
}

TEST(KXPlatformUtil, StaticHelpersGoThroughTheBridgeAndSchemasAreFalse) {
  std::vector<std::string> seen;
  BridgeClassDef def;
  def.statics["HasPackage"] = [&](const BridgeArgs& a) -> BridgeValue {
    seen.push_back(*Bridge::AsText(a[0]));
    // Only this one package counts as installed, so the true and false results below show that the
    // argument and the return value both cross the bridge.
    return *Bridge::AsText(a[0]) == "com.kx.other";
  };
  def.statics["StartPackage"] = [&](const BridgeArgs& a) -> BridgeValue {
    seen.push_back(*Bridge::AsText(a[0]) + "/" + *Bridge::AsText(a[1]));
    return true;
  };
  def.statics["MoveAppToBack"] = [&](const BridgeArgs&) -> BridgeValue {
    seen.push_back("back");
    return std::monostate{};
  };
  Bridge::Register(KXPlatformUtil::kJavaClass, def);
  EXPECT_TRUE(KXPlatformUtil::HasPackage("com.kx.other"));
  EXPECT_FALSE(KXPlatformUtil::HasPackage("com.kx.none"));
  EXPECT_TRUE(KXPlatformUtil::StartPackage("com.kx.other", "Main"));
  KXPlatformUtil::MoveAppToBack();
  EXPECT_EQ(seen, (std::vector<std::string>{"com.kx.other", "com.kx.none", "com.kx.other/Main", "back"}));
  EXPECT_FALSE(KXPlatformUtil::HasSchema("kx://"));
  EXPECT_FALSE(KXPlatformUtil::OpenSchema("kx://"));
  // The handlers refer to the local list, so the class must not stay registered after this test.
  // Its removal also sets up the failure checked next.
  Bridge::Unregister(KXPlatformUtil::kJavaClass);
  EXPECT_THROW(KXPlatformUtil::MoveAppToBack(), BridgeError);
  EXPECT_EQ(KXWinUtil::GetPerformanceCounter(), 0);
}
