// The simulated ads of the desktop binding with the packaged canvases: the one-second guard on rewarded
// requests, the skip-next-page rule, the game standing still while a full-screen ad is up, "No Ad Fill",
// the loaded flags, the banners' close control, and canvases that survive scene loads. Buttons are pressed
// through the interface driver as a player would.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/UIDriver.h"
#include "framework/platform/KXAd.h"
#include "framework/platform/KXStandaloneAD.h"
#include "scenes/ads/AdCanvases.h"
#include "tests/support/TestWorld.h"

using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

constexpr int kFill = 0;      // every draw low: the Self kind is picked, every roll fills, every page click lands
constexpr int kNoFill = 99;   // every draw high: nothing fills

class StandaloneADTest : public ::testing::Test {
 protected:
  explicit StandaloneADTest(bool registerCanvases = true) {
    if (registerCanvases) scenes::RegisterAdCanvases(world.E().Res());
    KXInterface::SetInstanceForTests(nullptr);
    KXInterface::UseBinding("standalone");
    ad = dynamic_cast<KXStandaloneAD*>(KXInterface::sInstance()->ad());
    Draws(kFill);
    world.LoadScene("main", [](engine::Scene&) {});
    world.Step(70);  // past the first second, so the first rewarded request counts
  }
  ~StandaloneADTest() override { KXInterface::SetInstanceForTests(nullptr); }

  // Every draw answers v, clamped into the draw's range.
  void Draws(int v) {
    ad->mRange = [v](int a, int b) { return v < a ? a : (v >= b ? b - 1 : v); };
  }
  static bool Up(const char* canvas) {
    engine::SceneObject* o = engine::Find(canvas);
    return o && !o->IsPendingDestroy();
  }
  // Lets the canvas lay out, taps its control and lets the tap land.
  void Press(const char* canvas, const char* control = KXStandaloneAD::kBonusButton) {
    world.Step();
    std::string error;
    ASSERT_TRUE(engine::UIDriver::Tap(std::string(canvas) + control, &error)) << error;
    world.Step(3);
  }

  TestWorld world;
  KXStandaloneAD* ad = nullptr;
};

}  // namespace

TEST_F(StandaloneADTest, SecondRewardedRequestWithinASecondIsRefusedAtOnceAndStillSetsTheSkipFlag) {
  std::vector<bool> first, second;
  ad->RewardAdShow([&](bool b) { first.push_back(b); });
  ASSERT_TRUE(Up(KXStandaloneAD::kSelfAdCanvas));
  EXPECT_FALSE(ad->SkipNextPageAdShow());  // the first flow is still open

  ad->RewardAdShow([&](bool b) { second.push_back(b); });
  EXPECT_EQ(second, std::vector<bool>{false});
  EXPECT_FALSE(Up(KXStandaloneAD::kVideoAdCanvas));
  EXPECT_TRUE(ad->SkipNextPageAdShow());
  EXPECT_TRUE(first.empty());

  Press(KXStandaloneAD::kSelfAdCanvas);
  EXPECT_EQ(first, std::vector<bool>{true});
  EXPECT_FALSE(Up(KXStandaloneAD::kSelfAdCanvas));

  // More than a second later a request is taken again.
  world.Step(61);
  ad->RewardAdShow([&](bool b) { second.push_back(b); });
  EXPECT_TRUE(Up(KXStandaloneAD::kSelfAdCanvas));
}

TEST_F(StandaloneADTest, AfterARewardedAdTheNextPageRequestShowsNothingAndTheOneAfterShows) {
  ad->RewardAdShow(nullptr);
  Press(KXStandaloneAD::kSelfAdCanvas);
  ASSERT_TRUE(ad->SkipNextPageAdShow());

  std::vector<bool> answers;
  ad->__不要直接调用PageAdShowNow立刻无条件显示([&](bool b) { answers.push_back(b); });
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_FALSE(Up(KXStandaloneAD::kPageAdCanvas));
  EXPECT_FALSE(ad->SkipNextPageAdShow());

  ad->__不要直接调用PageAdShowNow立刻无条件显示([&](bool b) { answers.push_back(b); });
  EXPECT_TRUE(Up(KXStandaloneAD::kPageAdCanvas));
  Press(KXStandaloneAD::kPageAdCanvas);
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));  // the simulated click landed (draw below 50)
}

TEST_F(StandaloneADTest, TheGameStandsStillWhileAFullScreenAdIsUp) {
  engine::Time::SetTimeScale(0.5f);
  ad->RewardAdShow(nullptr);
  EXPECT_EQ(engine::Time::TimeScale(), 0.f);
  const double scaled = engine::Time::TimeSinceStart();
  world.Step(10);
  EXPECT_EQ(engine::Time::TimeSinceStart(), scaled);
  Press(KXStandaloneAD::kSelfAdCanvas);
  EXPECT_EQ(engine::Time::TimeScale(), 0.5f);

  ad->__不要直接调用PageAdShowNow立刻无条件显示(nullptr);  // refused once after the rewarded ad
  std::vector<bool> answers;
  ad->__不要直接调用PageAdShowNow立刻无条件显示([&](bool b) { answers.push_back(b); });
  EXPECT_EQ(engine::Time::TimeScale(), 0.f);

  // A page request while the page canvas is up is refused and leaves it alone.
  ad->__不要直接调用PageAdShowNow立刻无条件显示([&](bool b) { answers.push_back(b); });
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_TRUE(Up(KXStandaloneAD::kPageAdCanvas));
  EXPECT_EQ(engine::Time::TimeScale(), 0.f);

  Draws(kNoFill);  // the simulated click misses
  Press(KXStandaloneAD::kPageAdCanvas);
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
  EXPECT_FALSE(Up(KXStandaloneAD::kPageAdCanvas));
  engine::Time::SetTimeScale(1);
}

TEST_F(StandaloneADTest, NothingFilledShowsNoAdFillAndAnswersFalse) {
  Draws(kNoFill);
  EXPECT_FALSE(ad->RewardAdIsReady());
  EXPECT_EQ(ad->RewardAdTypePicked(), KXStandaloneAD::RewardAdType::None);  // picks again next time

  std::vector<bool> answers;
  ad->RewardAdShow([&](bool b) { answers.push_back(b); });
  EXPECT_EQ(answers, std::vector<bool>{false});
  const auto& shown = world.E().Dialog().ShownLog();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].message, "No Ad Fill");
  EXPECT_EQ(engine::Time::TimeScale(), 1.f);
  EXPECT_FALSE(Up(KXStandaloneAD::kSelfAdCanvas) || Up(KXStandaloneAD::kVideoAdCanvas));
  EXPECT_TRUE(ad->SkipNextPageAdShow());

  // The orchestrator finds nothing either and answers false later.
  world.Step(61);
  answers.clear();
  EXPECT_FALSE(KXAd::sInstance()->RewardAdIsReady());
  KXAd::sInstance()->RewardAdShow([&](bool b) { answers.push_back(b); });
  world.Step(3);
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(StandaloneADTest, ALoadedKindStaysLoadedUntilOneAdOfItIsShown) {
  EXPECT_TRUE(ad->PageAdIsReady());
  Draws(kNoFill);
  EXPECT_TRUE(ad->PageAdIsReady());
  EXPECT_FALSE(ad->_myVideoIsAdReady());

  ad->__不要直接调用PageAdShowNow立刻无条件显示(nullptr);
  EXPECT_TRUE(Up(KXStandaloneAD::kPageAdCanvas));
  EXPECT_TRUE(ad->_myPageIsAdShowing());
  Press(KXStandaloneAD::kPageAdCanvas);
  EXPECT_FALSE(ad->PageAdIsReady());
}

TEST_F(StandaloneADTest, RewardedAdThroughTheOrchestratorSurvivesASceneLoad) {
  std::vector<bool> answers;
  KXAd::sInstance()->RewardAdShow([&](bool b) { answers.push_back(b); });
  ASSERT_TRUE(Up(KXStandaloneAD::kSelfAdCanvas));
  // The orchestrator answers as soon as the ad started, while the canvas is still up and time stands still.
  world.Step(3);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(engine::Time::TimeScale(), 0.f);

  world.LoadScene("shop", [](engine::Scene&) {});
  world.Step(2);
  ASSERT_TRUE(Up(KXStandaloneAD::kSelfAdCanvas));
  ASSERT_STREQ(KXStandaloneAD::ShownFullScreenCanvas(), KXStandaloneAD::kSelfAdCanvas);
  Press(KXStandaloneAD::ShownFullScreenCanvas());
  EXPECT_FALSE(Up(KXStandaloneAD::kSelfAdCanvas));
  EXPECT_EQ(KXStandaloneAD::ShownFullScreenCanvas(), nullptr);
  EXPECT_EQ(engine::Time::TimeScale(), 1.f);
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(StandaloneADTest, AFailingCallbackIsLoggedAndTheGameGoesOn) {
  LogCapture logs;
  ad->RewardAdShow([](bool) { throw std::runtime_error("payout broke"); });
  Press(KXStandaloneAD::kSelfAdCanvas);
  EXPECT_TRUE(logs.Contains("payout broke"));
  EXPECT_EQ(engine::Time::TimeScale(), 1.f);
  EXPECT_FALSE(Up(KXStandaloneAD::kSelfAdCanvas));
  EXPECT_EQ(ad->RewardAdTypePicked(), KXStandaloneAD::RewardAdType::None);
}

TEST_F(StandaloneADTest, BannerCloseControlClearsTheOrchestratorsState) {
  KXAd* orchestrator = KXAd::sInstance();
  orchestrator->BannerAdShow(true);
  EXPECT_TRUE(Up(KXStandaloneAD::kBannerBottomCanvas));
  orchestrator->BannerAdShow(false);
  world.Step();
  EXPECT_FALSE(Up(KXStandaloneAD::kBannerBottomCanvas));
  EXPECT_TRUE(Up(KXStandaloneAD::kBannerTopCanvas));

  Press(KXStandaloneAD::kBannerTopCanvas, "/Button");
  EXPECT_FALSE(orchestrator->BannerShowed());
  EXPECT_FALSE(Up(KXStandaloneAD::kBannerTopCanvas));

  orchestrator->BannerAdShow(false);  // reaches the platform again
  EXPECT_TRUE(Up(KXStandaloneAD::kBannerTopCanvas));
}

namespace {
class StandaloneADWithoutCanvasesTest : public StandaloneADTest {
 protected:
  StandaloneADWithoutCanvasesTest() : StandaloneADTest(false) {}
};
}  // namespace

TEST_F(StandaloneADWithoutCanvasesTest, AMissingCanvasIsReportedAndRefusedWithoutStoppingTheGame) {
  LogCapture logs;
  std::vector<bool> answers;
  ad->RewardAdShow([&](bool b) { answers.push_back(b); });
  ad->__不要直接调用PageAdShowNow立刻无条件显示([&](bool b) { answers.push_back(b); });  // skipped once
  ad->__不要直接调用PageAdShowNow立刻无条件显示([&](bool b) { answers.push_back(b); });
  ad->BannerAdShow(true);
  EXPECT_EQ(answers, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(engine::Time::TimeScale(), 1.f);
  EXPECT_TRUE(logs.Contains("\"StandAloneSelfAdCanvas\" is not a packaged resource"));
  EXPECT_TRUE(logs.Contains("\"StandAlonePageAdCanvas\" is not a packaged resource"));
  EXPECT_TRUE(logs.Contains("\"StandAloneBannerBottomCanvas\" is not a packaged resource"));
}
