// The tilt latches over the engine's acceleration and scaled time.
#include "framework/ui/KXAcceleration.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/core/Time.h"

// Turns sideways tilt into two latched answers, left and right, which change only when they are
// polled. Each poll runs Track first, which clears both latches when the current engine is a
// different one, then compares the angle with a threshold to set and a lower one to release.
bool KXAcceleration::_IsLeft = false;
float KXAcceleration::_IsLeftTime = 0;
bool KXAcceleration::_IsRight = false;
float KXAcceleration::_IsRightTime = 0;

namespace {
std::uint64_t sEngine = 0;
}

void KXAcceleration::Track() {
  engine::Engine* e = engine::Engine::Current();
  const std::uint64_t serial = e ? e->Serial() : 0;
  if (serial == sEngine) return;
  sEngine = serial;
  _IsLeft = _IsRight = false;
  _IsLeftTime = _IsRightTime = 0;
}

// The clamp keeps asin from giving NaN when a shake pushes the reading past 1.
float KXAcceleration::SinToDegree(float sin) { return std::asin(std::clamp(sin, -1.f, 1.f)) * 57.29578f; }

float KXAcceleration::DegreeToSin(float degree) { return std::sin(std::clamp(degree, -90.f, 90.f) * 0.017453292f); }

bool KXAcceleration::IsLeft(float degree_to_left, float degree_to_back) {
  Track();
  const float a = SinToDegree(engine::Input::Acceleration().x);
  const float t = static_cast<float>(engine::Time::TimeSinceStart());
  // With thresholds 20 and 10, x = -0.5 is 30 degrees left and sets the latch; 15 keeps it, and 8
  // releases it once the hold time is over.
  if (a > 0 && t - _IsLeftTime > kHoldSeconds) {
    _IsLeft = false;
  } else if (-a >= degree_to_left && !_IsLeft) {
    _IsLeft = true;
    _IsLeftTime = t;
  } else if (-a <= degree_to_back && _IsLeft && t - _IsLeftTime > kHoldSeconds) {
    _IsLeft = false;
  }
  return _IsLeft;
}

bool KXAcceleration::IsRight(float degree_to_right, float degree_to_back) {
  Track();
  const float a = SinToDegree(engine::Input::Acceleration().x);
  const float t = static_cast<float>(engine::Time::TimeSinceStart());
  if (a < 0 && t - _IsRightTime > kHoldSeconds) {
    _IsRight = false;
  } else if (a >= degree_to_right && !_IsRight) {
    _IsRight = true;
    _IsRightTime = t;
  } else if (a <= degree_to_back && _IsRight && t - _IsRightTime > kHoldSeconds) {
    _IsRight = false;
  }
  return _IsRight;
}
