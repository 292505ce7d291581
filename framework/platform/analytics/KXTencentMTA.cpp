// Tencent analytics events through the bridge.
#include "framework/platform/analytics/KXTencentMTA.h"

#include "engine/log/Log.h"
#include "framework/config/KXMacro.h"
#include "framework/config/KXXmlSettings.h"
#include "framework/core/KXLog.h"
#include "framework/platform/KXInterface.h"
#include "framework/platform/KXMsg.h"

// Starts an analytics service through Java classes found by name and sends custom events to it.
// StartMTA must succeed first: it fills the two class holders, and LogEvent returns without
// sending while the service class is absent. Both work on static state shared by the whole
// process.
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

void KXTencentMTA::StartMTA() {
  if (KXInterface::ActiveBindingName() != std::string("android")) return;
  auto key = KXXmlSettings::GetSetting("android_mta_app_id", false);
  const std::string channel = KXMacro::GetMBML模板单目录();
  KXLog::Log("StartMTA appKey", key.value_or("null"), "channel", channel);
  // An unset key ends the start with just the log line above, while a key that is set but empty,
  // or an empty channel, brings up a message box.
  if (!key) return;
  if (key->empty() || channel.empty()) {
    KXMsg::msgBox("缺少mta的key设置");
    return;
  }
  if (!sIsGotJavaClass) {
    // Set before the lookup, so a failed one is not repeated: later calls find the holders empty
    // and stop at the check below.
    sIsGotJavaClass = true;
    try {
      sTencentMtaStatConfigClazz = std::make_shared<engine::JavaClass>("com.tencent.stat.StatConfig");
      sTencentMtaStatServiceClazz = std::make_shared<engine::JavaClass>("com.tencent.stat.StatService");
      sMtaVersion = engine::Bridge::AsText(
                        engine::JavaClass("com.tencent.stat.common.StatConstants").CallStatic("VERSION"))
                        .value_or("");
      // Either class missing takes the same path as a bridge failure, and the catch empties both
      // holders so that no half-filled pair remains.
      if (!sTencentMtaStatConfigClazz->Present() || !sTencentMtaStatServiceClazz->Present())
        throw engine::BridgeError("java.lang.ClassNotFoundException: com.tencent.stat.StatConfig");
    } catch (const std::exception& e) {
      KXLog::Log(e.what());
      sTencentMtaStatConfigClazz.reset();
      sTencentMtaStatServiceClazz.reset();
    }
  }
  if (!sTencentMtaStatConfigClazz) {
    KXLog::Log("StartMTA Failed");
    return;
  }
  // The flag guards only the lookup, so another StartMTA call after a success sends all of these
  // calls again.
  sTencentMtaStatConfigClazz->CallStatic("setDebugEnable", {true});
  if (!channel.empty()) sTencentMtaStatConfigClazz->CallStatic("setInstallChannel", {channel});
  sTencentMtaStatServiceClazz->CallStatic("registerActivityLifecycleCallbacks", {});
  sTencentMtaStatServiceClazz->CallStatic("startStatService", {*key, sMtaVersion});
  engine::Log::Info("QQ MTA INITTED");
}
