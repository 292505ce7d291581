// KXAcceleration: the accelerometer as latched tilted-left and tilted-right signals. A latch, once set, holds
// for at least 0.4 seconds of game time, and clears when the device comes back within the given angle or
// leans the other way. The engine reads no accelerometer on the desktop, so there it stays level unless a
// test scripts the acceleration.
#pragma once

class KXAcceleration {
 public:
  static constexpr float kHoldSeconds = 0.4f;

  // Degrees of the arcsine of sin (clamped to -1 .. 1).
  static float SinToDegree(float sin);
  // The sine of degree (clamped to -90 .. 90).
  static float DegreeToSin(float degree);
  // Leaning left by at least degree_to_left sets the latch; back within degree_to_back clears it.
  static bool IsLeft(float degree_to_left, float degree_to_back);
  static bool IsRight(float degree_to_right, float degree_to_back);

  static bool _IsLeft;
  static float _IsLeftTime;
  static bool _IsRight;
  static float _IsRightTime;

 private:
  // The latches belong to one engine run: a new engine starts them level.
  static void Track();
};
