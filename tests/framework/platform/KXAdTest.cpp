// The ad orchestrator over a recording platform: banner state, the rewarded-to-page fallback, answers that
// always come later from the delayed calls, the 40-second pacing stamp, its log lines, its persistence, and
// the page-ad marker a scene may carry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "framework/core/KXDelay.h"
#include "framework/core/KXLog.h"
#include "framework/platform/KXAd.h"
#include "framework/platform/KXEmptyImpl.h"
#include "framework/platform/KXImpl.h"
#include "tests/support/TestWorld.h"

using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// A platform ad service whose loaded state the test sets; it records every call but the readiness queries
// (those it only counts).
struct RecordingAD : IKXAD {
  bool rewardLoaded = false, pageLoaded = false;
  int pageQueries = 0;
  // Calls in the order they arrive, so tests can check the sequence as well as the number.
  std::vector<std::string> calls;
  void BannerAdShow(bool aBottom) override { calls.push_back(aBottom ? "show bottom" : "show top"); }
  void BannerAdDestroy() override { calls.push_back("destroy"); }
  bool RewardAdIsReady() override { return rewardLoaded; }
  // The callback is checked but neither run nor kept. This platform never answers, so every answer
  // the tests see comes from the orchestrator's own delayed calls.
  void RewardAdShow(KXBoolAction cb) override {
    calls.push_back("reward");
    ASSERT_TRUE(cb);  // the orchestrator always hands one over
  }
  bool PageAdIsReady() override {
    ++pageQueries;
    return pageLoaded;
  }
  void __不要直接调用PageAdShowNow立刻无条件显示(KXBoolAction cb) override {
    calls.push_back("page");
    ASSERT_TRUE(cb);
  }
};
using RecordingBinding = KXImpl<RecordingAD, KXEmptyLog, KXEmptyRATE, KXEmptyMoreApps>;

class KXAdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before anything asks for KXAd, which queries the platform as soon as it wakes. The
    // interface takes ownership of the binding.
    KXInterface::SetInstanceForTests(std::make_unique<RecordingBinding>());
    // A borrowed pointer into the binding, valid until TearDown replaces it.
    platform = dynamic_cast<RecordingAD*>(KXInterface::sInstance()->ad());
    // The stamp is static and would carry over from an earlier test. At -40 the pacing time has
    // already passed when the clock is near zero.
    KXAd::sPageLastOpenTime = -40.0f;
    world.LoadScene("main", [](engine::Scene&) {});
  }
  // Both the binding and the log switch are global, so they are reset here for the next test.
  void TearDown() override {
    KXInterface::SetInstanceForTests(nullptr);
    KXLog::SetEnabled(false);
  }

  TestWorld world;
  RecordingAD* platform = nullptr;
};

}  // namespace

TEST_F(KXAdTest, BannerStateSuppressesRepeatsAndMovesThroughDestroy) {
  KXAd* ad = KXAd::sInstance();
  // With no banner requested, a destroy is not passed on to the platform.
  ad->BannerAdDestroy();  // nothing requested yet
  EXPECT_TRUE(platform->calls.empty());

  ad->BannerAdShow(true);
  // Same position while shown: the repeat stops in the orchestrator.
  ad->BannerAdShow(true);
  EXPECT_EQ(platform->calls, std::vector<std::string>{"show bottom"});

  // A new position takes down the old banner before showing the next, so the platform sees two
  // calls for this one.
  ad->BannerAdShow(false);
  EXPECT_EQ(platform->calls, (std::vector<std::string>{"show bottom", "destroy", "show top"}));
  EXPECT_TRUE(ad->BannerShowed());
  EXPECT_FALSE(ad->BannerLastIsBottom());

  ad->BannerAdDestroy();
  ad->BannerAdDestroy();
  // The fourth call is the first of the two destroys; the second finds no banner and is dropped.
  EXPECT_EQ(platform->calls.size(), 4u);
  EXPECT_FALSE(ad->BannerShowed());
  // The position is the same as last time, but a repeat is suppressed only while the banner is
  // shown.
  ad->BannerAdShow(false);  // after a destroy the platform is reached again
  EXPECT_EQ(platform->calls.back(), "show top");
}

TEST_F(KXAdTest, RewardedRequestFallsBackToAPageAdAndAnswersLater) {
  struct Case {
    bool reward, page;
    const char* shown;  // the platform call, or none
    bool answer;
  };
  // A loaded rewarded ad wins even when a page ad is loaded too. The page ad is only the fallback,
  // and with neither the answer is false.
  for (Case c : {Case{true, false, "reward", true}, Case{true, true, "reward", true},
                 Case{false, true, "page", true}, Case{false, false, nullptr, false}}) {
    SCOPED_TRACE(std::to_string(c.reward) + std::to_string(c.page));
    platform->rewardLoaded = c.reward;
    platform->pageLoaded = c.page;
    platform->calls.clear();
    // Ready means that either kind could be shown, matching the fallback of the request itself.
    EXPECT_EQ(KXAd::sInstance()->RewardAdIsReady(), c.reward || c.page);

    std::vector<bool> answers;
    KXAd::sInstance()->RewardAdShow([&](bool b) { answers.push_back(b); });
    EXPECT_TRUE(answers.empty());  // never inside the request
    EXPECT_EQ(platform->calls, c.shown ? std::vector<std::string>{c.shown} : std::vector<std::string>{});
    // The callback holds a reference to this iteration's vector, so the delayed answer has to
    // arrive before the iteration ends.
    world.Step(3);
    // Comparing the whole vector also proves that the answer came exactly once.
    EXPECT_EQ(answers, std::vector<bool>{c.answer});
  }
}

TEST_F(KXAdTest, PageRequestShowsOnlyALoadedAdAndAnswersLater) {
  for (bool loaded : {true, false}) {
    SCOPED_TRACE(loaded);
    platform->pageLoaded = loaded;
    platform->calls.clear();
    std::vector<bool> answers;
    KXAd::sInstance()->__不要直接调用PageAdShowNow立刻无条件显示([&](bool b) { answers.push_back(b); });
    EXPECT_TRUE(answers.empty());
    // With nothing loaded the platform is not reached at all, yet the caller is still told false
    // below.
    EXPECT_EQ(platform->calls, loaded ? std::vector<std::string>{"page"} : std::vector<std::string>{});
    world.Step(3);
    EXPECT_EQ(answers, std::vector<bool>{loaded});
  }
}

TEST_F(KXAdTest, AnswersArriveWhileTheGameStandsStillAndNullCallbacksScheduleNothing) {
  KXAd* ad = KXAd::sInstance();
  world.Step(2);
  KXDelayScheduler* timing = KXDelay::GetGTiming();
  // Taken after two settling frames, so that a change in the count can only come from the two
  // requests below.
  const auto before = timing->LiveCount();
  platform->pageLoaded = true;
  // No rewarded ad is loaded, so this takes the page fallback, which therefore has to cope with a
  // null callback too.
  ad->RewardAdShow(nullptr);
  ad->__不要直接调用PageAdShowNow立刻无条件显示(nullptr);
  EXPECT_EQ(timing->LiveCount(), before);

  // A full-screen ad stops the game's clock; the caller still hears back.
  engine::Time::SetTimeScale(0);
  int calls = 0;
  ad->RewardAdShow([&](bool b) {
    EXPECT_TRUE(b);
    ++calls;
  });
  world.Step(5);
  EXPECT_EQ(calls, 1);
  // The time scale is static, so it is put back for later tests.
  engine::Time::SetTimeScale(1);
}

TEST_F(KXAdTest, PacingStampMovesWithEveryRequestFoundOrNot) {
  EXPECT_TRUE(KXAd::IsPageAfter40Sec());
  // Moves the clock about two seconds on, away from its start, before the request sets the stamp.
  world.Step(120);
  KXAd::sInstance()->RewardAdShow(nullptr);  // nothing loaded: still a request
  EXPECT_FALSE(KXAd::IsPageAfter40Sec());
  // Counted at 60 frames a second, this is 39 seconds after the request, still too early. The 61
  // frames that follow pass the 40-second mark by one frame.
  world.Step(60 * 39);
  EXPECT_FALSE(KXAd::IsPageAfter40Sec());
  world.Step(61);
  EXPECT_TRUE(KXAd::IsPageAfter40Sec());

  // A direct page request moves the stamp as well, again with nothing loaded.
  KXAd::sInstance()->__不要直接调用PageAdShowNow立刻无条件显示(nullptr);
  EXPECT_FALSE(KXAd::IsPageAfter40Sec());
  // Set back by hand so that the update below has a visible effect.
  KXAd::sPageLastOpenTime = -40.0f;
  KXAd::UpdatePageOpenTime();
  // The stamp is real time since startup, so it does not stand still with the game's time scale.
  EXPECT_FLOAT_EQ(KXAd::sPageLastOpenTime, static_cast<float>(engine::Time::RealtimeSinceStartup()));
}

TEST_F(KXAdTest, EveryDecisionIsLogged) {
  KXLog::SetEnabled(true);
  LogCapture logs;
  KXAd* ad = KXAd::sInstance();
  // The five requests below cover every branch: rewarded shown, rewarded falling back to a page,
  // page shown, rewarded with nothing, and page with nothing.
  platform->rewardLoaded = true;
  ad->RewardAdShow(nullptr);
  platform->rewardLoaded = false;
  platform->pageLoaded = true;
  ad->RewardAdShow(nullptr);
  ad->__不要直接调用PageAdShowNow立刻无条件显示(nullptr);
  platform->pageLoaded = false;
  ad->RewardAdShow(nullptr);
  ad->__不要直接调用PageAdShowNow立刻无条件显示(nullptr);

  EXPECT_EQ(logs.Count("调用了RewardAdShow()"), 3);
  EXPECT_EQ(logs.Count("激励有缓存，直接 显示激励广告 RewardAdShow()"), 1);
  EXPECT_EQ(logs.Count("插页有缓存 间接 __不要直接调用PageAdShowNow立刻无条件显示()"), 1);
  EXPECT_EQ(logs.Count("激励和插页都无缓存 不会显示任何广告"), 1);
  // Two, not three: the fallback inside a rewarded request does not write the line of a direct
  // page request.
  EXPECT_EQ(logs.Count("调用了 __不要直接调用PageAdShowNow立刻无条件显示()"), 2);
  EXPECT_EQ(logs.Count("插页有缓存，会显示插页广告  __不要直接调用PageAdShowNow立刻无条件显示()"), 1);
  EXPECT_EQ(logs.Count("__不要直接调用PageAdShowNow立刻无条件显示() 不会显示任何东西"), 1);
}

TEST_F(KXAdTest, OneInstanceOnAPersistentObjectThatSurvivesSceneLoads) {
  KXAd* ad = KXAd::sInstance();
  EXPECT_EQ(platform->pageQueries, 1);  // woken once, asking for a page ad early
  EXPECT_EQ(KXAd::sInstance(), ad);
  EXPECT_EQ(ad->Object()->Name(), "__KXAd");
  // Leaves a state behind that a newly made instance would not have, so the check after the scene
  // change can tell the two apart.
  ad->BannerAdShow(true);

  world.LoadScene("other", [](engine::Scene&) {});
  world.Step(2);
  EXPECT_EQ(KXAd::sInstance(), ad);
  EXPECT_TRUE(ad->BannerShowed());
  // Still one query, so the scene change did not wake the component again.
  EXPECT_EQ(platform->pageQueries, 1);
  EXPECT_FALSE(ad->pIsAndroid());
  EXPECT_FALSE(ad->pIsIphone());

  // Gone with its object: the next access makes a fresh one.
  engine::DestroyImmediate(ad->Object());
  KXAd* again = KXAd::sInstance();
  ASSERT_NE(again, nullptr);
  // The banner state belonged to the destroyed component, so the new one starts with none shown.
  EXPECT_FALSE(again->BannerShowed());
}

TEST(KXGameShowPageAd, KeepsItsNameOutsidePlayAndChangesNothingInPlay) {
  {
    // Built before the engine runs, as an editor would: the marker renames its object.
    testing_support::TempDir dir;
    engine::EngineConfig c;
    c.dataDir = dir.Path();
    c.openStore = false;
    c.logToFile = false;
    // Constructed but never stepped, which is what the marker sees as being outside play. The
    // block ends this engine before TestWorld sets up its own.
    engine::Engine e(c);
    engine::SceneObject* o = engine::SceneObject::Create("PageAdHere");
    o->AddBehaviour<KXGameShowPageAd>();
    EXPECT_EQ(o->Name(), "KXGameShowPageAd");
  }
  TestWorld w;
  // The same steps inside a test world, where the marker has to leave the name alone.
  engine::SceneObject* o = engine::SceneObject::Create("PageAdHere");
  o->AddBehaviour<KXGameShowPageAd>();
  EXPECT_EQ(o->Name(), "PageAdHere");
}
