// The reference screen and the positioning components: the arithmetic for screens of every shape as a table,
// the corner and copy components placing real objects, the per-frame write, and the fitting components on
// cameras, canvases and backgrounds, refitted when the window changes size.
#include <gtest/gtest.h>

#include <memory>

#include "engine/device/Device.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "framework/ui/KXPosition.h"
#include "framework/ui/KXPositionCenter.h"
#include "framework/ui/KXScreenFit.h"
#include "tests/support/TestWorld.h"

using engine::Device;
using engine::Vec3;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// Puts the screen size back and the notch switch off after each case.
class ScreenSize : public ::testing::Test {
 protected:
  void TearDown() override {
    Device::SetScreenSize(450, 800);
    KXPositionCenter::sDeviceMayHaveNotch = false;
  }
};

engine::SpriteRef SpriteOf(int tw, int th, float x, float yFromTop, float w, float h) {
  auto tex = std::make_shared<engine::Texture>();
  tex->width = tw;
  tex->height = th;
  auto s = std::make_shared<engine::Sprite>();
  s->texture = tex;
  s->x = x;
  s->y = yFromTop;
  s->w = w;
  s->h = h;
  return s;
}

}  // namespace

TEST_F(ScreenSize, TheReferenceScreenForScreensOfEveryShape) {
  struct Case {
    int w, h;
    bool notch;
    bool tall;
    float fullW, fullH, notchH, bottomY, topY;  // bottom and top: getPositionAt(0.5, 0 and 1).y
  };
  const Case cases[] = {
      // 16:9 exactly keeps the width: the usable area runs from above the banner (-520) to the top.
      {1080, 1920, true, true, 720, 1280, 0, -520, 640},
      {450, 800, false, true, 720, 1280, 0, -520, 640},
      // Wider than 16:9 with the banner reserved: the height stays 1280, the width grows.
      {1080, 1620, true, false, 853.33333f, 1280, 0, -520, 640},
      {800, 600, false, false, 1706.6666f, 1280, 0, -520, 640},
      {1536, 2048, true, false, 960, 1280, 0, -520, 640},
      // Taller: the width stays 720; a 2:1 phone has a small notch under the top, the desktop window none.
      {1080, 2160, true, true, 720, 1440, 14.375f, -600, 705.625f},
      {450, 1000, false, true, 720, 1600, 0, -680, 800},
      // A 2436 x 1125 phone: the height at width 720 just passes 1558, so the notch is that excess plus 115.
      {1125, 2436, true, true, 720, 1559.04f, 116.04f, -659.52f, 663.48f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Device::SetScreenSize(c.w, c.h);
    KXPositionCenter::sDeviceMayHaveNotch = c.notch;
    EXPECT_EQ(KXPositionCenter::BOTTOM_BANNER_HEIGHT(), 120);
    EXPECT_EQ(KXPositionCenter::Is720Width_Tall高屏OrNoBannerAd(), c.tall);
    EXPECT_NEAR(KXPositionCenter::GetFullScreenWidth新旧分辨率通用(), c.fullW, 0.01f);
    EXPECT_NEAR(KXPositionCenter::GetFullScreenHeight新旧分辨率通用(), c.fullH, 0.01f);
    EXPECT_NEAR(KXPositionCenter::GetNotchHeight求LH刘海高度(), c.notchH, 0.01f);
    EXPECT_NEAR(KXPositionAt::getPositionAt(0.5f, 0).y, c.bottomY, 0.01f);
    EXPECT_NEAR(KXPositionAt::getPositionAt(0.5f, 1).y, c.topY, 0.01f);
    EXPECT_NEAR(KXPositionAt::getPositionAt(0, 0.5f).x, -c.fullW / 2, 0.01f);
    EXPECT_NEAR(KXPositionAt::getScreenW_屏幕宽(), c.fullW, 0.01f);
    EXPECT_NEAR(KXPositionAt::getScreenH_屏幕高(), c.fullH - c.notchH - 120, 0.01f);
    // The world-unit form is the same divided by 100.
    EXPECT_NEAR(KXPositionAt::getPositionAtDivice100考虑刘海广告条(0.5f, 1).y * 100, c.topY, 0.01f);
  }
}

TEST_F(ScreenSize, FullScreenPercentagesAndTheTallScreenRatio) {
  Device::SetScreenSize(1080, 2160);
  Vec3 p = KXPositionAt::GetPositionAtFullScreen结果没除100(100, 0);
  EXPECT_FLOAT_EQ(p.x, 50 * 720);
  EXPECT_FLOAT_EQ(p.y, -50 * 1440);
  EXPECT_NEAR(KXPositionCenter::newScreenHeightDivideWidthForIphoneX(true), (2 - 1.7777778f) * 0.5862069f + 1.7777778f,
              1e-5f);
  EXPECT_FLOAT_EQ(KXPositionCenter::newScreenHeightDivideWidthForIphoneX(false), 2);
  Device::SetScreenSize(800, 600);
  p = KXPositionAt::GetPositionAtFullScreen结果没除100(0, 100);
  EXPECT_NEAR(p.x, -50 * 1706.6666f, 0.1f);
  EXPECT_FLOAT_EQ(p.y, 50 * 1280);
  EXPECT_NEAR(KXPositionCenter::GetScreenAspect1(), (800.f / 600.f) / 0.5625f, 1e-5f);
}

TEST_F(ScreenSize, ASpriteIsPlacedWhereItSatOnItsDesignTexture) {
  Device::SetScreenSize(1080, 1920);
  // A 100 x 50 sprite whose centre is at (360, 1200) of a 720 x 1280 design, measured from the bottom.
  auto s = SpriteOf(720, 1280, 310, 1280 - 1225, 100, 50);
  Vec3 tex = KXPosition::getSpritePositionInTextureDivice100(s.get());
  EXPECT_NEAR(tex.x * 100, 0, 1e-3f);
  EXPECT_NEAR(tex.y * 100, 560, 1e-3f);
  // On screen: the design above the banner strip maps onto the usable height above the banner.
  Vec3 onScreen = KXPosition::getSpritePositionInScreenDivice100(s.get(), true, 0, 0);
  EXPECT_NEAR(onScreen.x * 100, 0, 1e-3f);
  EXPECT_NEAR(onScreen.y * 100, (1200.f - 120) / (1280 - 120) * (1280 - 120) + 120 - 640, 1e-3f);
  // Relative: an anchor's place plus the offset sprite's place on the texture minus the anchor's.
  auto other = SpriteOf(720, 1280, 0, 0, 100, 100);  // top-left corner of the design
  Vec3 rel = KXPositionFrom::GetPositionReleateDivice100(Vec3{1, 2, 0}, s.get(), other.get());
  EXPECT_NEAR(rel.x * 100, 100 + (-310), 1e-3f);
  EXPECT_NEAR(rel.y * 100, 200 + (590 - 560), 1e-3f);
}

TEST_F(ScreenSize, ComponentsPlaceTheirObjectsAndFollowTheScreen) {
  TestWorld w;
  Device::SetScreenSize(1080, 1920);
  KXPositionCorner* corner = nullptr;
  KXPositionAt* at = nullptr;
  KXPositionCopy* copy = nullptr;
  engine::SceneObject* onlyX = nullptr;
  w.LoadScene("ui", [&](engine::Scene& s) {
    engine::SceneObject* canvas = s.CreateObject("Canvas");
    canvas->AddBehaviour<engine::UIRect>();
    canvas->AddBehaviour<engine::Canvas>();
    engine::SceneObject* c = canvas->AddChild("Corner");
    c->AddBehaviour<engine::UIRect>()->SetSizeDelta({100, 50});
    corner = c->AddBehaviour<KXPositionCorner>();
    corner->valign = VALIGN上下位置::TOP上;
    corner->align = ALIGN水平位置::RIGHT右;
    engine::SceneObject* a = canvas->AddChild("At");
    a->AddBehaviour<engine::UIRect>();
    at = a->AddBehaviour<KXPositionAt>();
    at->xPercent = 25;
    at->yPercent = 0;
    at->offsetY = 60;
    engine::SceneObject* cp = canvas->AddChild("Copy");
    cp->AddBehaviour<engine::UIRect>();
    copy = cp->AddBehaviour<KXPositionCopy>();
    copy->fromGameObject = a;
    copy->offsetX = 10;
    onlyX = canvas->AddChild("OnlyX");
    onlyX->SetLocalPosition({5, 7, 9});
    auto* ox = onlyX->AddBehaviour<KXPositionAt>();
    ox->xPercent = 100;
    ox->mUseY = false;
  });
  w.Step();
  // The corner touches the top-right of the usable area: its centre half its size inside.
  EXPECT_NEAR(corner->Object()->LocalPosition().x, 360 - 50, 1e-3f);
  EXPECT_NEAR(corner->Object()->LocalPosition().y, 640 - 25, 1e-3f);
  EXPECT_NEAR(at->Object()->LocalPosition().x, -180, 1e-3f);
  EXPECT_NEAR(at->Object()->LocalPosition().y, -520 + 60, 1e-3f);
  EXPECT_NEAR(copy->Object()->LocalPosition().x, -170, 1e-3f);
  EXPECT_NEAR(copy->Object()->LocalPosition().y, -460, 1e-3f);
  // Not an interface rectangle: world units; only x is written, y and z stay.
  EXPECT_EQ(onlyX->LocalPosition(), (Vec3{3.6f, 7, 9}));

  // A taller window: every component follows in the next frame.
  Device::SetScreenSize(450, 1000);
  w.Step();
  EXPECT_NEAR(corner->Object()->LocalPosition().y, 800 - 25, 1e-3f);
  EXPECT_NEAR(at->Object()->LocalPosition().y, -680 + 60, 1e-3f);
  EXPECT_NEAR(copy->Object()->LocalPosition().y, -620, 1e-3f);
}

TEST_F(ScreenSize, ACopyOfAnObjectWithoutPositioningIsReported) {
  TestWorld w;
  LogCapture log;
  KXPositionCopy* copy = nullptr;
  w.LoadScene("ui", [&](engine::Scene& s) {
    engine::SceneObject* plain = s.CreateObject("Plain");
    copy = s.CreateObject("Copy")->AddBehaviour<KXPositionCopy>();
    copy->fromGameObject = plain;
    s.CreateObject("Unset")->AddBehaviour<KXPositionCopy>();
  });
  w.Step();
  EXPECT_TRUE(log.Contains("GameObject必须具有KXPositionInterface子类组件"));
  EXPECT_EQ(copy->mComputeBackup, (Vec3{0, 0, 0}));
}

TEST_F(ScreenSize, CamerasCanvasesAndBackgroundsFitAndRefitWhenTheWindowChanges) {
  TestWorld w;
  Device::SetScreenSize(1080, 2160);
  engine::Camera *ortho = nullptr, *persp = nullptr;
  engine::CanvasScaler* scaler = nullptr;
  engine::SceneObject* bg = nullptr;
  w.LoadScene("fit", [&](engine::Scene& s) {
    engine::SceneObject* c = s.CreateObject("Ortho");
    ortho = c->AddBehaviour<engine::Camera>();
    ortho->SetOrthographic(true);
    c->AddBehaviour<KXCameraSizeRuntime>();
    engine::SceneObject* p = s.CreateObject("Persp");
    persp = p->AddBehaviour<engine::Camera>();
    persp->SetOrthographicSize(3);
    p->AddBehaviour<KXCameraSizeRuntime>();
    engine::SceneObject* canvas = s.CreateObject("Canvas");
    canvas->AddBehaviour<engine::UIRect>();
    canvas->AddBehaviour<engine::Canvas>();
    scaler = canvas->AddBehaviour<engine::CanvasScaler>();
    scaler->referenceResolution = {100, 100};
    scaler->matchWidthOrHeight = 0.5f;
    canvas->AddBehaviour<KXCanvasRuntime>();
    bg = canvas->AddChild("Bg");
    bg->AddBehaviour<engine::UIRect>()->SetSizeDelta({720, 1280});
    bg->AddBehaviour<engine::Image>()->sprite = SpriteOf(720, 1280, 0, 0, 0, 0);
    bg->SetLocalPosition({40, 50, 3});
    bg->AddBehaviour<KXBg>();
  });
  w.Step();
  EXPECT_FLOAT_EQ(ortho->OrthographicSize(), 7.2f);
  EXPECT_FLOAT_EQ(persp->OrthographicSize(), 3);  // a perspective camera is left alone
  EXPECT_EQ(scaler->referenceResolution, (engine::Vec2{720, 1280}));
  EXPECT_EQ(scaler->matchWidthOrHeight, 0);
  EXPECT_NEAR(bg->LocalScale().x, 1442.f / 1280, 1e-4f);  // max(722 / 720, 1442 / 1280) = 1.1266
  EXPECT_EQ(bg->LocalPosition(), (Vec3{0, 0, 3}));

  // A wide window (1536 x 2048, the banner reserved): the height stays 1280.
  Device::SetScreenSize(1536, 2048);
  w.Step();
  EXPECT_FLOAT_EQ(ortho->OrthographicSize(), 6.4f);
  EXPECT_EQ(scaler->matchWidthOrHeight, 1);
  EXPECT_NEAR(bg->LocalScale().x, 962.f / 720, 1e-4f);
  // A minimised window reports no size: the last fit stays.
  Device::SetScreenSize(0, 0);
  w.Step();
  EXPECT_FLOAT_EQ(ortho->OrthographicSize(), 6.4f);
  EXPECT_EQ(scaler->matchWidthOrHeight, 1);
}

TEST(KXCheckClickable, OnlyTheSceneOnTopTakesClicks) {
  TestWorld w;
  engine::SceneObject *below = nullptr, *above = nullptr;
  w.LoadScene("main", [&](engine::Scene& s) { below = s.CreateObject("Button"); });
  EXPECT_TRUE(KXCheckClickable::IsClickable(below));
  w.E().Scenes().Register("popup", [&](engine::Scene& s) { above = s.CreateObject("Close"); });
  w.E().Scenes().Load("popup", engine::LoadMode::Additive);
  EXPECT_FALSE(KXCheckClickable::IsClickable(below));
  EXPECT_TRUE(KXCheckClickable::IsClickable(above));
  w.E().Scenes().Unload("popup");
  EXPECT_TRUE(KXCheckClickable::IsClickable(below));
}

TEST(KXShowFPS, F3ShowsAndHidesTheFrameRate) {
  TestWorld w;
  KXShowFPS* fps = nullptr;
  w.LoadScene("s", [&](engine::Scene& s) { fps = s.CreateObject("FPS")->AddBehaviour<KXShowFPS>(); });
  auto press = [&] {
    engine::InputEvent e{};
    e.key = engine::Key::F3;
    e.type = engine::InputEvent::Type::KeyDown;
    w.E().InputData().Queue(e);
    e.type = engine::InputEvent::Type::KeyUp;
    w.E().InputData().Queue(e, 1);
    w.Step(2);
  };
  w.Step(40);
  EXPECT_FALSE(fps->Shown());
  EXPECT_NEAR(fps->Fps(), 60, 0.5f);  // measured while hidden too: headless frames are 1/60 s
  press();
  EXPECT_TRUE(fps->Shown());
  w.Step(31);
  EXPECT_EQ(fps->Shows(), "60 FPS");
  press();
  EXPECT_FALSE(fps->Shown());
}
