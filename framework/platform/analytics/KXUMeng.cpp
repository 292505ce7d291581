// Umeng analytics events through the bridge.
#include "framework/platform/analytics/KXUMeng.h"

std::shared_ptr<engine::JavaClass> KXUMeng::sMobclickAgent;

void KXUMeng::OnEvent(const std::string& eventName) {
  if (!sMobclickAgent || !sMobclickAgent->Present()) return;
  sMobclickAgent->CallStatic("onEvent", {std::string("anyevent"), eventName});
}
