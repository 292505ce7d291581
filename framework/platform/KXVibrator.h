// KXVibrator: short vibrations through the native plugin class com.kx.vibrator.KXVibrator, at most one every
// half second of real time. Callers test GamePref.IsVibrate themselves. KXVibratorDesktop is the desktop's
// stand-in for the plugin class: it logs each request at debug level and records it for tests.
#pragma once
#include <cstdint>
#include <vector>

class KXVibrator {
 public:
  static constexpr const char* kJavaClass = "com.kx.vibrator.KXVibrator";
  static constexpr double kMinInterval = 0.5;  // seconds of real time between accepted requests

  // Vibrates for ms milliseconds unless the last accepted request was less than half a second ago. A plugin
  // failure shows a message box with the exception text.
  static void Vibrate(int ms);
  // Real time of the last accepted request; -1 before the first.
  static double LastVibrateTime();
  // Readies the vibrator for the running engine, so that the first vibration of a race allocates nothing.
  static void Prepare();

 private:
  static double sLastTime;
};

class KXVibratorDesktop {
 public:
  // Registers the stand-in under the plugin's Java name unless a class of that name is registered already.
  static void EnsureRegistered();
  // Registers the stand-in, replacing any class of that name.
  static void Register();
  // The milliseconds of every vibrate call the stand-in has received, in order.
  static const std::vector<int>& Calls();
  static void ClearCalls();
};
