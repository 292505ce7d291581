// The fitting components, the data components, the top-scene query and the frame-rate display.
#include "framework/ui/KXScreenFit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/device/Device.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "framework/core/KXLayerMask.h"
#include "framework/ui/KXPositionCenter.h"

// Fits cameras, canvas scalers and backgrounds to the reference screen, and holds small helpers
// for pop-up layers, render order, top-scene checks and the frame rate. Each fitter's public
// method goes through FitNow, which records the pixel size and then calls the class's own Fit;
// Update repeats this when the size differs from the recorded one. The size is recorded even if
// Fit finds nothing to work on, so a camera, scaler or sprite added later needs an explicit call
// or a size change.
void KXScreenFitter::FitNow() {
  mFittedW = engine::Device::ScreenWidth();
  mFittedH = engine::Device::ScreenHeight();
  Fit();
}

void KXScreenFitter::Update() {
  // A minimised window may report no size at all: nothing to fit to until it comes back.
  const int w = engine::Device::ScreenWidth(), h = engine::Device::ScreenHeight();
  if ((w != mFittedW || h != mFittedH) && w > 0 && h > 0) FitNow();
}

// KXCameraSizeRuntime

void KXCameraSizeRuntime::changeCameraSize() { FitNow(); }

void KXCameraSizeRuntime::Fit() {
  auto* cam = Object()->GetBehaviour<engine::Camera>();
  if (!cam || !cam->Orthographic()) return;
  // World units are reference units / 100: 1080 x 2340 pixels make 1560 units of height and a
  // half-height of 7.8, while the fixed 6.4 is half of 1280.
  cam->SetOrthographicSize(KXPositionCenter::Is720Width_Tall高屏OrNoBannerAd()
                               ? KXPositionCenter::GetFullHeightIfWidth720() * 0.5f / 100.f
                               : 6.4f);
}

// KXCanvasRuntime

void KXCanvasRuntime::changeCavasSetting() { FitNow(); }

void KXCanvasRuntime::Fit() {
  auto* scaler = Object()->GetBehaviour<engine::CanvasScaler>();
  if (!scaler) return;
  scaler->referenceResolution = {720, 1280};
  scaler->matchWidthOrHeight = KXPositionCenter::Is720Width_Tall高屏OrNoBannerAd() ? 0.f : 1.f;
}

// KXBg

void KXBg::SetBgSpritePosition() { FitNow(); }

void KXBg::Fit() {
  engine::SpriteRef sprite;
  if (auto* im = Object()->GetBehaviour<engine::Image>()) sprite = im->sprite;
  // A missing or zero-sized sprite leaves the object untouched and keeps the divisions below
  // valid.
  if (!sprite || sprite->Width() <= 0 || sprite->Height() <= 0) return;
  const float W = KXPositionCenter::GetFullScreenWidth新旧分辨率通用();
  const float H = KXPositionCenter::GetFullScreenHeight新旧分辨率通用();
  // The larger ratio wins so that both sides are covered: a 720 x 1280 sprite on a 720 x 1560
  // screen needs 1.003 across and 1.220 down, and takes 1.220.
  const float s = std::max((W + 2.f) / sprite->Width(), (H + 2.f) / sprite->Height());
  Object()->SetLocalScale({s, s, s});
  // Centring changes x and y only; depth is kept unless it is not a finite number.
  const float z = Object()->LocalPosition().z;
  Object()->SetLocalPosition({0, 0, std::isfinite(z) ? z : 0.f});
}

// KXPopupSetup, KXDepthMaskable, KXCheckClickable

void KXPopupSetup::Start() {
  engine::Engine* e = engine::Engine::Current();
  // The layer is set only once the engine has started; before that, Start does nothing.
  if (e && e->Started()) KXLayerMask::SetPopupSceneLayer(Object()->GetScene(), mIsChangeZ);
}

void KXDepthMaskable::Awake() {
  if (auto* r = Object()->GetBehaviour<engine::Renderer>())
    if (engine::Material* m = r->GetMaterial()) m->SetRenderQueue(3300);
}

bool KXCheckClickable::IsClickable(const engine::SceneObject* clickedObject) {
  engine::Engine* e = engine::Engine::Current();
  if (!e || !clickedObject) return false;
  const auto& loaded = e->Scenes().Loaded();
  // The list is in loading order, so its last entry is the top scene; with no scene loaded nothing
  // is clickable.
  return !loaded.empty() && clickedObject->GetScene() == loaded.back();
}

bool KXCheckClickable::IsClickable(const engine::Behaviour* component) {
  return component && IsClickable(component->Object());
}

// KXShowFPS

void KXShowFPS::Awake() {
  engine::SceneObject* canvasObj = Object()->AddChild("FPS");
  canvasObj->AddBehaviour<engine::UIRect>();
  canvasObj->AddBehaviour<engine::Canvas>()->sortingOrder = 1100;  // above the ads, under the native dialogs
  canvasObj->AddBehaviour<engine::CanvasScaler>();
  // Works on the scaler added just above, which it looks up on this same object.
  canvasObj->AddBehaviour<KXCanvasRuntime>();
  engine::SceneObject* labelObj = canvasObj->AddChild("Text");
  auto* r = labelObj->AddBehaviour<engine::UIRect>();
  // Both anchors share one point, so the label has a fixed box, 360 x 56 at the default font size
  // of 40.
  r->SetAnchors({mX, mY}, {mX, mY});
  r->SetSizeDelta({360, static_cast<float>(mFontSizeIn720) * 1.4f});
  mLabel = labelObj->AddBehaviour<engine::Text>("");
  mLabel->fontSize = mFontSizeIn720;
  mLabel->alignment = engine::TextAlignment::MiddleCenter;
  mLabel->color = engine::Color(1, 1, 0.3f, 1);
  mLabelObject = canvasObj;
  // Only the child canvas is switched off; this component sits on the parent and keeps measuring
  // while the label is hidden.
  canvasObj->SetActive(false);
}

bool KXShowFPS::Shown() const { return mLabelObject && mLabelObject->ActiveSelf(); }

void KXShowFPS::SetShown(bool shown) {
  if (mLabelObject) mLabelObject->SetActive(shown);
}

const std::string& KXShowFPS::Shows() const {
  // Gives the returned reference something lasting to point to before the label exists.
  static const std::string none;
  return mLabel ? mLabel->text : none;
}

void KXShowFPS::Update() {
  if (engine::Input::KeyUp(engine::Key::F3)) SetShown(!Shown());
  const double now = engine::Time::RealtimeSinceStartup();
  if (mIntervalStart < 0) {
    mIntervalStart = now;  // frames are counted from the next one on
    return;
  }
  ++mFrames;
  const double span = now - mIntervalStart;
  // The second test prevents a division by zero when the measuring interval is set to 0.
  if (span < mFpsMeasuringDelta || span <= 0) return;
  // 30 frames in 0.5 s give 60.
  mFps = static_cast<float>(mFrames / span);
  mFrames = 0;
  mIntervalStart = now;
  // The text is written only while shown, so after F3 the old text stays until the next interval
  // ends.
  if (mLabel && Shown()) {
    char line[32];
    std::snprintf(line, sizeof line, "%.0f FPS", static_cast<double>(mFps));
    mLabel->text = line;
  }
}

// _KXiPhoneBangSwitch

void _KXiPhoneBangSwitch::Start() {
  bang = Object()->GetBehaviour<engine::Image>();
  if (engine::SceneObject* t = Object()->FindChild("Text")) text = t->GetBehaviour<engine::Text>();
  engine::Destroy(Object());
}
