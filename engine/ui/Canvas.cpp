// Canvases, the scaler's match rule and the projection of canvas points to the screen.
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/device/Device.h"
#include "engine/ui/UISystem.h"

namespace engine {

// Blends the two ratios as powers of two, so doubling one side and halving the other cancel out at
// match 0.5. A 1440x1280 screen against 720x1280 gives logs 1 and 0: match 0 yields 2, match 1
// yields 1, match 0.5 yields about 1.41. A side that is zero or negative has no usable logarithm,
// so the result is then 1.
float CanvasScaler::MatchScale(Vec2 screen, Vec2 reference, float match) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  float m = mathf::Clamp01(match);
  float logW = std::log2(screen.x / reference.x);
  float logH = std::log2(screen.y / reference.y);
  return std::exp2(logW + (logH - logW) * m);
}

float CanvasScaler::ComputeScaleFactor(Vec2 screenSize) const {
  if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
  // The inputs are public fields that change without notice, so all three are compared with those
  // of the stored result. A new input to MatchScale must be added here too, or a stale factor is
  // returned.
  if (matched_ && screenSize == matchedScreen_ && referenceResolution == matchedReference_ &&
      matchWidthOrHeight == matchedWeight_)
    return matchedScale_;
  matchedScale_ = MatchScale(screenSize, referenceResolution, matchWidthOrHeight);
  matchedScreen_ = screenSize;
  matchedReference_ = referenceResolution;
  matchedWeight_ = matchWidthOrHeight;
  matched_ = true;
  return matchedScale_;
}

float Canvas::ScaleFactor() const {
  if (!IsScreenSpace()) return 1;
  if (Object())
    if (auto* s = Object()->GetBehaviour<CanvasScaler>())
      return s->ComputeScaleFactor({static_cast<float>(Device::ScreenWidth()), static_cast<float>(Device::ScreenHeight())});
  // A zero or negative factor counts as 1, which keeps the division in CanvasSize valid.
  return scaleFactor > 0 ? scaleFactor : 1;
}

Vec2 Canvas::CanvasSize() const {
  if (!IsScreenSpace()) {
    UIRect* r = Object() ? Object()->GetBehaviour<UIRect>() : nullptr;
    return r ? r->SizeDelta() : Vec2{};
  }
  float f = ScaleFactor();
  // With a 720x1280 reference and match 0, a 1080x2400 screen has factor 1.5 and measures 720x1600
  // units.
  return {static_cast<float>(Device::ScreenWidth()) / f, static_cast<float>(Device::ScreenHeight()) / f};
}

Vec2 Canvas::CanvasPivot() const {
  if (!IsScreenSpace())
    if (UIRect* r = Object() ? Object()->GetBehaviour<UIRect>() : nullptr) return r->Pivot();
  return {0.5f, 0.5f};
}

bool Canvas::WorldToScreen(Vec3 world, Vec2& screen) const {
  if (IsScreenSpace()) {
    screen = {world.x, world.y};
    return true;
  }
  // Without an event camera this is false and screen keeps its old value.
  return eventCamera && eventCamera->WorldToScreen(world, screen);
}

void Canvas::PlaceOnScreen() {
  if (!IsScreenSpace() || !Object()) return;
  // Only the outermost canvas is placed; a nested one is an ordinary rectangle of its parent.
  for (SceneObject* o = Object()->Parent(); o; o = o->Parent())
    if (o->GetBehaviour<Canvas>()) return;
  float f = ScaleFactor();
  Vec3 lp = Object()->LocalPosition();
  Vec3 want{static_cast<float>(Device::ScreenWidth()) * 0.5f, static_cast<float>(Device::ScreenHeight()) * 0.5f, lp.z};
  // Each part is written only when it differs, so repeated calls leave a placed canvas's transform
  // untouched. Its z is kept.
  if (!(lp == want)) Object()->SetLocalPosition(want);
  if (!(Object()->LocalScale() == Vec3{f, f, 1})) Object()->SetLocalScale({f, f, 1});
  if (!(Object()->LocalRotation() == Quat::Identity())) Object()->SetLocalRotation(Quat::Identity());
}

void Canvas::Awake() { PlaceOnScreen(); }

void Canvas::OnEnable() {
  PlaceOnScreen();
  // Every enabling registers again and takes the serial returned, which can change the order among
  // equal sortingOrder values.
  if (Engine* e = Engine::Current()) serial_ = e->GetSystem<UISystem>().RegisterCanvas(this);
}

void Canvas::OnDisable() {
  if (Engine* e = Engine::Current())
    if (auto* s = e->FindSystem<UISystem>()) s->UnregisterCanvas(this);
}

}  // namespace engine
