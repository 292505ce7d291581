// KXTouchSingle, KXTouch and KXTouchMultiple: following one pointer at a time, a finger or the mouse, and
// reporting each change of it to one callback in reference-screen units (origin at the screen centre, y up),
// so that a drag or a swipe has one code path for touch and mouse. Only the component in the scene loaded
// last takes a new gesture. KXTouchMultiple is reserved for multi-touch and does nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"

class KXTouch {
 public:
  engine::Vec2 Position;       // reference units from the screen centre, y up
  engine::Vec2 DeltaPosition;  // since the previous report of the same gesture; zero for the first
  engine::TouchPhase Phase = engine::TouchPhase::Began;
  // "Moved, x, 12.5, y, -3.0"
  std::string ToString() const;
};

// False stops following the gesture.
using KXTouchCallback = std::function<bool(const KXTouch&)>;

class KXTouchSingle : public engine::Behaviour {
 public:
  static constexpr int kMouseFingerID = 123498435;  // the synthetic touch of a held mouse button
  static constexpr int kMouseUpFingerID = 999;      // the synthetic touch of its release

  void AddCallback(KXTouchCallback cb) { mCallback = std::move(cb); }
  // A raw touch in reference units; a stationary touch counts as moved.
  static KXTouch ConvertScreenUITo2DUI(const engine::Touch& touch);
  // Whether the reference screen keeps its width of 720 (screens at least as tall as 16:9; this game always
  // reserves the bottom banner), else its height of 1280.
  static bool Is720Width();

  void Update() override;

  bool IsFollowingMouse() const { return mIsMouse; }
  bool IsFollowingTouch() const { return mIsTouch; }
  int FollowedFinger() const { return mLastTouchFingerID; }

 private:
  void Report(const engine::Touch& raw);
  void ReportMouse(engine::TouchPhase phase, int finger);
  bool IsTopScene() const;

  KXTouchCallback mCallback;
  bool mIsMouse = false;
  bool mIsTouch = false;
  std::int32_t mLastTouchFingerID = -1;
  std::optional<KXTouch> mLastKXTouch;
  engine::Touch mLastOrvexTouch;
};

// Reserved for multi-touch; carries no behaviour.
class KXTouchMultiple final : public engine::Behaviour {};
