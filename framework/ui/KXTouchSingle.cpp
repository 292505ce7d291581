// Following one pointer: the conversion to reference units, the mouse, the followed finger, a new finger
// taking over, and the newest scene's claim on new gestures.
#include "framework/ui/KXTouchSingle.h"

#include <cstdio>

#include "engine/device/Device.h"
#include "engine/Engine.h"

using engine::Input;
using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;

namespace {
// Follows one finger or the mouse from press to release and passes each change to a callback in
// reference units. Update picks the pointer and feeds raw touches, or ones made up from the mouse,
// to Report, which converts, filters, calls back and then stores the touch as the last one. The
// flags mIsMouse and mIsTouch say what is being followed; Report clears both when the gesture ends
// or the callback returns false, so Update must set one before reporting a new press.
const char* PhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
  }
  return "Began";
}
}  // namespace

std::string KXTouch::ToString() const {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s, x, %.1f, y, %.1f", PhaseName(Phase), static_cast<double>(Position.x),
                static_cast<double>(Position.y));
  return buf;
}

bool KXTouchSingle::Is720Width() {
  const float w = static_cast<float>(engine::Device::ScreenWidth());
  const float h = static_cast<float>(engine::Device::ScreenHeight());
  return w > 0 && h / w >= 1.7777778f;
}

KXTouch KXTouchSingle::ConvertScreenUITo2DUI(const Touch& touch) {
  const float w = static_cast<float>(engine::Device::ScreenWidth());
  const float h = static_cast<float>(engine::Device::ScreenHeight());
  // At 1080 x 1920 pixels the factor is 2/3, so a touch at (1080, 960) becomes (360, 0).
  const float k = Is720Width() ? (w > 0 ? 720.f / w : 1.f) : (h > 0 ? 1280.f / h : 1.f);
  KXTouch t;
  t.Position = (touch.position - Vec2{w / 2, h / 2}) * k;
  t.DeltaPosition = touch.deltaPosition * k;
  t.Phase = touch.phase == TouchPhase::Stationary ? TouchPhase::Moved : touch.phase;
  return t;
}

bool KXTouchSingle::IsTopScene() const {
  engine::Engine* e = engine::Engine::Current();
  if (!e || !Object()) return false;
  const auto& loaded = e->Scenes().Loaded();
  return !loaded.empty() && loaded.back() == Object()->GetScene();
}

void KXTouchSingle::ReportMouse(TouchPhase phase, int finger) {
  Touch t;
  t.fingerId = finger;
  t.position = Input::PointerPosition();
  t.phase = phase;
  Report(t);
}

void KXTouchSingle::Report(const Touch& raw) {
  // Must look at the raw phase, because the conversion turns Stationary into Moved.
  if (raw.phase == TouchPhase::Stationary) return;
  KXTouch t = ConvertScreenUITo2DUI(raw);
  if (t.Phase == TouchPhase::Canceled) t.Phase = TouchPhase::Ended;
  if (t.Phase == TouchPhase::Moved && mLastKXTouch && t.Position == mLastKXTouch->Position) return;
  // Replaces the converted raw delta with the distance from the last reported position, so
  // movement in skipped reports is not lost.
  t.DeltaPosition = t.Phase == TouchPhase::Began || !mLastKXTouch ? Vec2{} : t.Position - mLastKXTouch->Position;
  const bool goOn = mCallback ? mCallback(t) : true;
  // Without a callback the gesture is still followed until it ends.
  if (!goOn || t.Phase == TouchPhase::Ended) {
    mIsMouse = false;
    mIsTouch = false;
  }
  mLastKXTouch = t;
  mLastOrvexTouch = raw;
  mLastTouchFingerID = raw.fingerId;
}

void KXTouchSingle::Update() {
  const auto& touches = engine::Engine::Get().InputData().Touches();
  // The release goes out under its own number, so FollowedFinger then returns 999.
  if (mIsMouse) {
    if (Input::PointerHeld()) ReportMouse(TouchPhase::Moved, kMouseFingerID);
    else if (Input::PointerUp()) ReportMouse(TouchPhase::Ended, kMouseUpFingerID);
    return;
  }
  if (mIsTouch) {
    const Touch* began = nullptr;
    for (const Touch& t : touches)
      if (t.phase == TouchPhase::Began) {
        began = &t;
        break;
      }
    if (began) {
      // A new finger ends the gesture of the one followed so far and starts its own.
      Touch end = mLastOrvexTouch;
      // The closing report reuses the last reported position, so the old gesture ends where it was
      // last seen.
      end.fingerId = mLastTouchFingerID;
      end.phase = TouchPhase::Ended;
      end.deltaPosition = {};
      Report(end);
      // The Ended report has just cleared this flag; without setting it again the new finger would
      // not be followed after its first report.
      mIsTouch = true;
      Report(*began);
      return;
    }
    // At most one report of the followed finger is made per frame; other fingers are ignored.
    for (const Touch& t : touches) {
      if (t.fingerId != mLastTouchFingerID || t.phase == TouchPhase::Stationary) continue;
      Report(t);
      return;
    }
    return;
  }
  // Checked only for new gestures: one already followed goes on when another scene is loaded on
  // top.
  if (!IsTopScene()) return;
  for (const Touch& t : touches)
    if (t.phase == TouchPhase::Began) {
      mIsTouch = true;
      mLastKXTouch.reset();
      Report(t);
      return;
    }
  // Reached only if no finger began in this frame, so a finger takes precedence over the mouse.
  if (Input::PointerDown()) {
    mIsMouse = true;
    mLastKXTouch.reset();
    ReportMouse(TouchPhase::Began, kMouseFingerID);
  }
}
