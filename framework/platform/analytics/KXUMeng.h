// KXUMeng: the Umeng analytics SDK, reached through the Java bridge. Every game event is one occurrence of
// the SDK's event "anyevent" labelled with the game's event name; until the SDK has been started (which sets
// the agent class handle) events are dropped here.
#pragma once
#include <memory>
#include <string>

#include "engine/bridge/Bridge.h"

class KXUMeng {
 public:
  static void OnEvent(const std::string& eventName);

  static std::shared_ptr<engine::JavaClass> sMobclickAgent;
};
