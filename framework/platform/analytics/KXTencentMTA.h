// KXTencentMTA: the Tencent mobile analytics SDK, reached through the Java bridge. Every game event is one
// occurrence of the SDK's custom event "event" whose property key is the game's event name. Until the SDK
// has been started (which fills the class handles) events are dropped here.
#pragma once
#include <memory>
#include <string>

#include "engine/bridge/Bridge.h"

class KXTencentMTA {
 public:
  // Sends one event; nothing when the SDK's service class is not available.
  static void LogEvent(const std::string& name);

  static bool sIsGotJavaClass;
  static std::shared_ptr<engine::JavaClass> sTencentMtaStatConfigClazz;
  static std::shared_ptr<engine::JavaClass> sTencentMtaStatServiceClazz;
  static std::string sMtaVersion;
};
