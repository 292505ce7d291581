// KXOpenURL: the framework's way out to a web page or the mail program. The flows open only addresses that
// come from the settings (KXSettings.xml); with the setting empty nothing opens and one log line says so.
#pragma once
#include <string>

class KXOpenURL {
 public:
  // Opens the address the setting holds; false when it is not set or the address is refused.
  static bool OpenSetting(const char* aSettingName);
  // Opens an address through the desktop's URL handler (http, https, mailto only).
  static bool Open(const std::string& aUrl);
};
