// Umeng analytics events through the bridge.
#include "framework/platform/analytics/KXUMeng.h"

#include "engine/log/Log.h"
#include "framework/config/KXMacro.h"
#include "framework/config/KXXmlSettings.h"
#include "framework/core/KXLog.h"
#include "framework/platform/KXInterface.h"
#include "framework/platform/KXMsg.h"

// Forwards game events to the Umeng agent class over the Java bridge. StartUMeng configures the
// SDK and fills the shared handle sMobclickAgent, which OnEvent reads, so the start must have run
// to its end first; events before that are dropped, not queued.
std::shared_ptr<engine::JavaClass> KXUMeng::sMobclickAgent;

void KXUMeng::OnEvent(const std::string& eventName) {
  // Two cases end here: no start has stored a handle yet, or the stored class is not present.
  if (!sMobclickAgent || !sMobclickAgent->Present()) return;
  sMobclickAgent->CallStatic("onEvent", {std::string("anyevent"), eventName});
}

void KXUMeng::StartUMeng() {
  if (KXInterface::ActiveBindingName() != std::string("android")) return;
  auto key = KXXmlSettings::GetSetting("android_umeng_app_id", false);
  const std::string channel = KXMacro::GetMBML模板单目录();
  KXLog::Log("StartUMeng aAppKey", key.value_or("null"), "aAppChannel", channel);
  if (!key) return;
  if (key->empty() || channel.empty()) {
    KXMsg::msgBox("缺少 umeng 的 key 设置");
    return;
  }
  engine::JavaClass configure("com.umeng.commonsdk.UMConfigure");
  configure.CallStatic("setLogEnabled", {true});
  configure.CallStatic("init", {*key, channel, std::int64_t{1}, std::monostate{}});
  auto agent = std::make_shared<engine::JavaClass>("com.umeng.analytics.MobclickAgent");
  agent->CallStatic("setPageCollectionMode", {std::string("AUTO")});
  engine::Log::Info("setPageCollectionMode, AUTO");
  // Stored last, so a bridge failure in a first start leaves the handle empty and OnEvent goes on
  // dropping events.
  sMobclickAgent = agent;
  engine::Log::Info("UMENG INITTED");
}
