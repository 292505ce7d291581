// Analytics events: the facade game code reports events through, and the event services of the desktop and
// empty bindings, which only write the event's name to the framework log.
#pragma once
#include <string>

#include "framework/platform/KXInterface.h"

class KXAnalytics {
 public:
  // Hands the event to the active binding's event service.
  static void LogEvent(const std::string& eventName);
};

class KXStandaloneLog : public IKXEVENT {
 public:
  void LogEvent(const std::string& eventName) override;
};

class KXEmptyLog : public IKXEVENT {
 public:
  void LogEvent(const std::string& eventName) override;
};
