// The Android event service.
#include "framework/platform/analytics/KXAndroidEvent.h"

#include "framework/core/KXLog.h"
#include "framework/platform/KXAndroidClass.h"
#include "framework/platform/analytics/KXTencentMTA.h"
#include "framework/platform/analytics/KXUMeng.h"

// Filters the name one character at a time, then sends the same cleaned text to every receiver:
// "Shop.Buy(1)" goes out as "Shop Buy1".
std::string KXAndroidEvent::CleanName(const char* eventName) {
  if (!eventName) return "null";
  std::string out;
  for (const char* p = eventName; *p; ++p) {
    if (*p == '.') out += ' ';
    else if (*p != '(' && *p != ')') out += *p;
  }
  return out;
}

void KXAndroidEvent::LogEvent(const std::string& eventName) {
  // A std::string's c_str() is never null, so the "null" result cannot arise here.
  std::string name = CleanName(eventName.c_str());
  KXLog::Log(name);
  KXTencentMTA::LogEvent(name);
  KXUMeng::OnEvent(name);
  KXAndroidClass::GetInstance().LogEvent(name);
}
