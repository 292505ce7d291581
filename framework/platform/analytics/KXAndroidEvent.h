// KXAndroidEvent: the Android binding's event service. It cleans the event name and sends it to the two
// vendor analytics SDKs and to the native plugin, in that order.
#pragma once
#include <string>

#include "framework/platform/KXInterface.h"

class KXAndroidEvent : public IKXEVENT {
 public:
  void LogEvent(const std::string& eventName) override;
  // Null gives "null"; every "." becomes a space and every "(" and ")" goes.
  static std::string CleanName(const char* eventName);
};
