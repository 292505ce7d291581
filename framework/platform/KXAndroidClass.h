// The calls of the framework's native Android plugin, made through the engine's Java bridge: the shared plugin
// object com.kx.KXAndroidClass (banner, page and rewarded ads, analytics events, sharing), the static helpers of
// kx.util.KXPlatformUtil (back to the home screen, installed and launched packages), and KXWinUtil for desktop
// Windows builds. Bridge failures (a class the platform lacks, a Java exception) reach the caller as
// engine::BridgeError.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/bridge/Bridge.h"

class KXAndroidClass {
 public:
  static constexpr const char* kJavaClass = "com.kx.KXAndroidClass";

  // The one shared plugin object, cached for the process. The bridge hands out native objects through a
  // class's constructor, which stands here for the Java side's static getInstance(); a failure is not cached.
  static KXAndroidClass& GetInstance();

  void BannerAdShow(bool bottom);
  void BannerAdDestroy();
  bool RewardAdIsReady();
  bool PageAdIsReady();
  void RewardAdShow();
  void PageAdShow();
  void LogEvent(const std::string& name);
  void onShare(const std::string& text);

  // Forgets the cached plugin object (tests that replace the plugin class).
  static void ResetInstance();

 private:
  KXAndroidClass() = default;
  engine::BridgeValue Call(const char* method, const engine::BridgeArgs& args = {});
  std::shared_ptr<engine::JavaObject> mInstance;
};

class KXPlatformUtil {
 public:
  static constexpr const char* kJavaClass = "kx.util.KXPlatformUtil";

  static void MoveAppToBack();
  static bool HasPackage(const std::string& packageName);
  static bool StartPackage(const std::string& packageName, const std::string& mainActivity);
  // iOS URL schemes: always false on Android.
  static bool HasSchema(const std::string& schema);
  static bool OpenSchema(const std::string& schema);
};

// The desktop's stand-in for kx.util.KXPlatformUtil: a desktop window stays where it is when asked to go to
// the background (the game quits instead), and no Android package is installed or launched. It records the
// calls it receives, method name and arguments joined by spaces.
class KXPlatformUtilDesktop {
 public:
  // Registers the stand-in unless a class of that name is registered already; once per process.
  static void EnsureRegistered();
  static void Register();
  static std::vector<std::string> Calls();
  static void ClearCalls();
};

class KXWinUtil {
 public:
  // Ctrl (virtual key 17) and Shift (16) held down; false where there is no Windows keyboard state.
  static bool IsCtrlDown();
  static bool IsShiftDown();
  // The Windows performance counter; 0 elsewhere.
  static std::int64_t GetPerformanceCounter();
};
