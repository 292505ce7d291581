// The splash: it holds the menu back until three seconds after its first frame however fast the menu loads,
// lets it in as soon as the bar is full when loading takes longer, never lets the bar overtake the load, and
// starts the game once (shared components, the ad orchestrator, English) before the menu appears.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/Backend.h"
#include "engine/device/Device.h"
#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "framework/config/KXLang.h"
#include "framework/platform/KXAd.h"
#include "framework/platform/KXGlobalInitAI.h"
#include "game/race/GameKernel.h"
#include "game/startup/VelmoraAI.h"
#include "scenes/Boot.h"
#include "scenes/GameScenes.h"
#include "scenes/SplashScene.h"
#include "tests/support/TestWorld.h"

namespace {

// Frames of a chosen length: a slow machine, on which loading the menu outlasts the three seconds.
class SlowFrames : public engine::Backend {
 public:
  explicit SlowFrames(double seconds) : seconds_(seconds) {}
  const char* Name() const override { return "slow"; }
  bool Start(engine::Engine&, std::string&) override {
    engine::Device::SetScreenSize(450, 800);
    return true;
  }
  bool PollEvents(engine::Engine&) override { return true; }
  double FrameDuration() override { return seconds_; }

 private:
  double seconds_;
};

struct Splash {
  explicit Splash(double frameSeconds = 1.0 / 60) {
    engine::EngineConfig c;
    c.dataDir = dir.Path();
    c.seeded = true;
    e = std::make_unique<engine::Engine>(c, std::make_unique<SlowFrames>(frameSeconds));
    std::string err;
    e->Start(err);
    std::string bootError;
    scenes::Boot(*e, scenes::ForTests(scenes::StartScene()), bootError);
  }
  ~Splash() { KXLang::Reset(); }
  bool MainIn() const { return e->Scenes().FindLoaded("main") != nullptr; }
  float Fill() const {
    engine::SceneObject* bar = engine::Find(scenes::kSplashBar);
    return bar ? bar->GetBehaviour<engine::Image>()->FillAmount() : -1;
  }
  // Steps until "main" is in; the real time of the splash's last frame, and the bar's fill then.
  void RunUntilMain(int maxFrames) {
    for (int i = 0; i < maxFrames && !MainIn(); ++i) {
      lastSplashTime = engine::Time::RealtimeSinceStartup();
      lastFill = Fill();
      ASSERT_LE(lastFill, 1.0f);
      e->Step();
      ++frames;
    }
    ASSERT_TRUE(MainIn()) << "after " << frames << " frames";
  }

  testing_support::TempDir dir;
  std::unique_ptr<engine::Engine> e;
  int frames = 0;
  double lastSplashTime = 0;
  float lastFill = 0;
};

}  // namespace

TEST(Splash, AQuickLoadStillWaitsThreeSecondsFromTheFirstFrame) {
  Splash s;
  EXPECT_EQ(s.e->Scenes().ActiveScene()->Name(), "splash");
  s.RunUntilMain(400);
  // The bar filled after about 90 frames; the menu came in the frame that reached three seconds.
  EXPECT_GE(s.lastSplashTime, 3.0 - 1e-4);
  EXPECT_LT(s.lastSplashTime, 3.0 + 2.0 / 60);
  EXPECT_NEAR(s.lastFill, 1.0f, 0.02f);
  EXPECT_EQ(s.e->Scenes().FindLoaded("splash"), nullptr);
  s.e->Step();
  EXPECT_NE(GameKernel::Find(), nullptr);
}

TEST(Splash, ASlowLoadGoesOnTheMomentTheBarIsFull) {
  Splash s(0.05);  // 89 frames of the bar take 4.45 seconds
  s.RunUntilMain(400);
  EXPECT_GT(s.lastSplashTime, 3.0);
  EXPECT_LE(s.frames, 92);
  // Released in the frame whose shown value reached 0.89 of the load scale.
  EXPECT_NEAR(s.lastFill, 0.989f, 0.012f);
}

TEST(Splash, TheBarClimbsAHundredthOfTheLoadAFrameAndNeverPassesTheLoad) {
  Splash s;
  auto* loader = engine::Find("VelmoraAI")->GetBehaviour<VelmoraAI>();
  float last = 0;
  for (int i = 0; i < 60; ++i) {
    s.e->Step();
    const float fill = s.Fill();
    EXPECT_LE(fill - last, 0.01f * VelmoraAI::kFillPerLoad + 1e-5f);
    EXPECT_LE(fill / VelmoraAI::kFillPerLoad, loader->mProgressPercent + 1e-5f);
    last = fill;
  }
  EXPECT_GT(last, 0.5f);
  EXPECT_EQ(loader->mProgressStatus, ProgressStatus::Updating);
}

TEST(Splash, StartUpRunsOnceBeforeTheMenuWithTheGamesLanguage) {
  KXLang::SetLangType(LangType::cn);
  Splash s;
  s.e->Step();
  EXPECT_TRUE(KXGlobalInitAI::GlobalInitDone());
  EXPECT_EQ(KXLang::GetLangType(), LangType::en);
  EXPECT_NE(engine::Find("__KXAd"), nullptr);
  EXPECT_NE(engine::Find("KXShareComponents/ShowFPS"), nullptr);
  s.RunUntilMain(400);
  s.e->Step();
  // The menu's own start-up behaviour stops at the shared components: one set for the whole run.
  int shared = 0;
  engine::Scene* p = s.e->Scenes().Persistent();
  for (size_t i = 0; i < p->RootCount(); ++i) shared += p->Root(i)->Name() == "KXShareComponents";
  EXPECT_EQ(shared, 1);
}
