// The services in a real window over the main scene: the share screenshot forShare.png with its repeated edge
// pixels, and the pictures of the rating dialogue, the privacy button and the self-promotion ad. With
// VELMORA_SHOTS_DIR set the pictures are kept there (docs/screenshots is made that way).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/ui/UIRect.h"
#include "engine/image/Png.h"
#include "engine/net/OpenUrl.h"
#include "engine/platform/Backend.h"
#include "engine/resources/Resources.h"
#include "framework/config/KXXmlSettings.h"
#include "framework/platform/KXInterface.h"
#include "framework/platform/SelfAdTemplateAI.h"
#include "framework/platform/review/KXReview.h"
#include "framework/platform/share/KXShare.h"
#include "scenes/Boot.h"
#include "scenes/GameScenes.h"
#include "tests/support/TestWorld.h"

namespace {

// Each case starts on a binding of its own choosing (a process otherwise binds once).
void Rebind(const char* name) {
  KXInterface::SetInstanceForTests(nullptr);
  KXInterface::UseBinding(name);
}

class ServicesWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run (make test does)";
    engine::EngineConfig cfg;
    cfg.dataDir = dir.Path();
    e = std::make_unique<engine::Engine>(cfg, engine::MakeWindowBackend({}));
    std::string err;
    ASSERT_TRUE(e->Start(err)) << err;
    KXXmlSettings::ResetBridge();
    Rebind("standalone");
    ASSERT_TRUE(scenes::Boot(*e, scenes::ForTests("main"), err)) << err;  // the menu, past the splash
    e->Run(30);
  }
  void TearDown() override {
    SelfAdTemplateAI::Close();
    KXXmlSettings::ResetBridge();
  }
  // Saves the window's picture as `name` (in VELMORA_SHOTS_DIR when set) and reads it back.
  void Shot(const std::string& name, int& w, int& h, std::vector<std::uint8_t>& px) {
    const char* keep = std::getenv("VELMORA_SHOTS_DIR");
    const std::string path = keep ? std::string(keep) + "/" + name : dir.File(name);
    std::string err;
    ASSERT_TRUE(e->GetBackend().Capture(path, err)) << err;
    ASSERT_TRUE(engine::ReadPng(path, w, h, px, err)) << err;
  }
  testing_support::TempDir dir;
  std::unique_ptr<engine::Engine> e;
};

const std::uint8_t* At(const std::vector<std::uint8_t>& px, int w, int x, int y) {
  return &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
}
bool Same(const std::uint8_t* a, const std::uint8_t* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

TEST_F(ServicesWindow, TheShareScreenshotRepeatsItsEdgePixels) {
  ASSERT_NE(engine::Find("KXShareComponents"), nullptr);  // made by the start-up behaviour
  const std::string file = dir.File("forShare.png");
  KXScreenShotNew::GetScreenShotFromMenu("");
  for (int i = 0; i < 10 && !engine::Files::Exists(file); ++i) e->Run(1);
  ASSERT_TRUE(engine::Files::Exists(file));
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  std::string err;
  ASSERT_TRUE(engine::ReadPng(file, w, h, px, err)) << err;
  EXPECT_EQ(w, 450);
  EXPECT_EQ(h, 800);
  for (int y = 0; y < h; ++y) {
    EXPECT_TRUE(Same(At(px, w, 0, y), At(px, w, 1, y))) << "row " << y;
    EXPECT_TRUE(Same(At(px, w, w - 1, y), At(px, w, w - 2, y))) << "row " << y;
  }
  for (int x = 0; x < w; ++x) {
    EXPECT_TRUE(Same(At(px, w, x, 0), At(px, w, x, 1))) << "column " << x;
    EXPECT_TRUE(Same(At(px, w, x, h - 1), At(px, w, x, h - 2))) << "column " << x;
  }
  // The inside is the screen as it was: the menu is not one flat colour.
  bool varied = false;
  for (int y = 2; y < h - 2 && !varied; y += 7) varied = !Same(At(px, w, 2, y), At(px, w, w / 2, y));
  EXPECT_TRUE(varied);
  // The share follows half a second later, as a log line on the desktop.
  testing_support::LogCapture log;
  e->Run(40);
  EXPECT_TRUE(log.Contains("截屏了一张图片:" + file));
}

TEST_F(ServicesWindow, TheRatingDialogueIsDrawnOverTheMenu) {
  KXReview::myReviewByEmailOrStore();
  e->Run(2);
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  Shot("rating-dialog.png", w, h, px);
  const std::uint8_t* mid = At(px, w, w / 2, h / 2);
  EXPECT_GT(mid[0], 230);  // the dialog's light panel in the middle
  e->Dialog().AnswerTop(1);
  e->Dialog().AnswerTop(1);
}

TEST_F(ServicesWindow, ThePrivacyButtonSitsInTheMenusFreeTopRightCorner) {
  engine::Button* b = KXPrivacy::Show(30, 75, 96);
  ASSERT_NE(b, nullptr);
  e->Run(3);
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  Shot("privacy-button.png", w, h, px);
  engine::Rect2 r = b->Object()->GetBehaviour<engine::UIRect>()->ScreenRect();
  EXPECT_GT(r.x, 0.f);
  EXPECT_LT(r.x + r.width, static_cast<float>(w));
  EXPECT_GT(r.y, static_cast<float>(h) * 0.85f);  // in the top strip (screen origin bottom left)
  EXPECT_LT(r.y + r.height, static_cast<float>(h) + 30.f);
}

TEST_F(ServicesWindow, TheSelfPromotionAdCoversTheScreen) {
  // A promotion picture in the data directory: a warm diagonal gradient.
  std::vector<std::uint8_t> pic(256 * 384 * 4, 255);
  for (int y = 0; y < 384; ++y)
    for (int x = 0; x < 256; ++x) {
      auto* p = &pic[(static_cast<size_t>(y) * 256 + static_cast<size_t>(x)) * 4];
      p[0] = static_cast<std::uint8_t>(255 - y / 3);
      p[1] = static_cast<std::uint8_t>(90 + x / 3);
      p[2] = static_cast<std::uint8_t>(120 + y / 4);
    }
  std::string err;
  ASSERT_TRUE(engine::WritePng(dir.File("promo.png"), 256, 384, pic, err)) << err;
  SelfAdTemplateAI::Show("3", "promo.png", "", nullptr);
  for (int i = 0; i < 600 && !SelfAdTemplateAI::sInstanceShown; ++i) e->Run(1);
  ASSERT_TRUE(SelfAdTemplateAI::sInstanceShown);
  e->Run(5 * 60);  // past the countdown: the close button shows
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  Shot("self-promotion-ad.png", w, h, px);
  const std::uint8_t* mid = At(px, w, w / 2, h / 2);
  EXPECT_GT(mid[0], 150);  // the picture's warm middle
  EXPECT_GT(mid[2], 150);
}

}  // namespace
