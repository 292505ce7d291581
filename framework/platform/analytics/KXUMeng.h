// KXUMeng: the Umeng analytics SDK, reached through the Java bridge. Every game event is one occurrence of
// the SDK's event "anyevent" labelled with the game's event name; until the SDK has been started (which sets
// the agent class handle) events are dropped here.
#pragma once
#include <memory>
#include <string>

#include "engine/bridge/Bridge.h"

class KXUMeng {
 public:
  // Starts the SDK with the settings' key (android_umeng_app_id); only under the Android binding. No key:
  // silently nothing; an empty key or channel: a message box. The SDK is part of the phone build: a bridge
  // failure passes to the caller.
  static void StartUMeng();
  static void OnEvent(const std::string& eventName);

  static std::shared_ptr<engine::JavaClass> sMobclickAgent;
};
