// Tencent analytics events through the bridge.
#include "framework/platform/analytics/KXTencentMTA.h"

#include "framework/core/KXLog.h"

bool KXTencentMTA::sIsGotJavaClass = false;
std::shared_ptr<engine::JavaClass> KXTencentMTA::sTencentMtaStatConfigClazz;
std::shared_ptr<engine::JavaClass> KXTencentMTA::sTencentMtaStatServiceClazz;
std::string KXTencentMTA::sMtaVersion;

void KXTencentMTA::LogEvent(const std::string& name) {
  KXLog::Log("LogEvent( 1");
  if (!sTencentMtaStatServiceClazz || !sTencentMtaStatServiceClazz->Present()) return;
  // The bridge carries no Java objects, so the activity and the Properties holding {name: "次数"} travel as
  // their content: the custom event's id, the property key and its value.
  sTencentMtaStatServiceClazz->CallStatic("trackCustomKVEvent", {std::string("event"), name, std::string("次数")});
  KXLog::Log("LogEvent( 2");
}
