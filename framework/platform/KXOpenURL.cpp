// Opening configured addresses.
#include "framework/platform/KXOpenURL.h"

#include "engine/log/Log.h"
#include "engine/net/OpenUrl.h"
#include "framework/config/KXXmlSettings.h"

// Looks the address up by setting name and passes it to the engine's URL opener; an unset name is
// logged and gives false without reaching Open.
bool KXOpenURL::OpenSetting(const char* aSettingName) {
  auto url = KXXmlSettings::GetConfigured(aSettingName);
  if (!url) {
    engine::Log::Info(std::string("no ") + aSettingName + " is set in KXSettings.xml: nothing to open");
    return false;
  }
  return Open(*url);
}

bool KXOpenURL::Open(const std::string& aUrl) { return engine::OpenUrl(aUrl); }
