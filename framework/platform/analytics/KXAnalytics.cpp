// The analytics facade and the log-only event services.
#include "framework/platform/analytics/KXAnalytics.h"

#include "framework/core/KXLog.h"

void KXAnalytics::LogEvent(const std::string& eventName) { KXInterface::sInstance()->log()->LogEvent(eventName); }

void KXStandaloneLog::LogEvent(const std::string& eventName) { KXLog::Log(eventName); }

void KXEmptyLog::LogEvent(const std::string& eventName) { KXLog::Log(eventName); }
