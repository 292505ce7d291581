// KXXmlSettings: named configuration values from the application's settings file KXSettings.xml, read through
// the native class "com.kx.KXSettings". Values still holding the placeholder "xxxxx..." are reported.
#pragma once
#include <optional>
#include <string>

class KXXmlSettings {
 public:
  // The setting's text, or none (with a message box) when the file or the element is missing.
  static std::optional<std::string> GetSetting(const std::string& elementName, bool warningMsg = false);
  // A setting that is filled in: the element's text without surrounding blanks; none when it is empty, holds
  // the placeholder or is missing.
  static std::optional<std::string> GetConfigured(const std::string& elementName);
  // Forget the bridge to the native class (tests that replace the class).
  static void ResetBridge();
};
