// KXTencentMTA: the Tencent mobile analytics SDK, reached through the Java bridge. Every game event is one
// occurrence of the SDK's custom event "event" whose property key is the game's event name. Until the SDK
// has been started (which fills the class handles) events are dropped here.
#pragma once
#include <memory>
#include <string>

#include "engine/bridge/Bridge.h"

class KXTencentMTA {
 public:
  // Starts the SDK with the settings' key (android_mta_app_id) and the build's channel; only under the Android
  // binding. No key: silently nothing; an empty key or channel: a message box; the SDK's classes missing:
  // "StartMTA Failed" and events are dropped.
  static void StartMTA();
  // Sends one event; nothing when the SDK's service class is not available.
  static void LogEvent(const std::string& name);

  static bool sIsGotJavaClass;
  static std::shared_ptr<engine::JavaClass> sTencentMtaStatConfigClazz;
  static std::shared_ptr<engine::JavaClass> sTencentMtaStatServiceClazz;
  static std::string sMtaVersion;
};
