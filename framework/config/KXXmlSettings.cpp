// The settings reader over the native bridge; the bridge to the class is made once and kept.
#include "framework/config/KXXmlSettings.h"

#include <memory>

#include "engine/bridge/Bridge.h"
#include "framework/platform/KXMsg.h"

namespace {
// Asks the native settings class for an element's text through one bridge object that the lookups
// share. GetSetting turns a std::exception on that path into a message box and no value;
// GetConfigured narrows its answer to trimmed, filled-in text.
std::unique_ptr<engine::JavaClass>& SettingsBridge() {
  static std::unique_ptr<engine::JavaClass> cls;
  return cls;
}
}  // namespace

void KXXmlSettings::ResetBridge() { SettingsBridge().reset(); }

std::optional<std::string> KXXmlSettings::GetSetting(const std::string& elementName, bool /*warningMsg*/) {
  try {
    auto& cls = SettingsBridge();
    // If construction throws, cls stays empty and the next lookup tries again.
    if (!cls) cls = std::make_unique<engine::JavaClass>("com.kx.KXSettings");
    auto value = engine::Bridge::AsText(cls->CallStatic("getSetting", {elementName}));
    if (!value) throw engine::BridgeError("no element " + elementName);
    // A placeholder is reported but still returned, so callers that need a real value go through
    // GetConfigured.
    if (value->rfind("xxxxx", 0) == 0)
      KXMsg::msgBox("KXXmlSettings.GetSetting(" + elementName + ")没有赋值，value=" + *value);
    return value;
  } catch (const std::exception&) {
    KXMsg::msgBox("KXSettings.xml 文件必须存在，并且包含此元素，elementName=" + elementName);
    return std::nullopt;
  }
}

std::optional<std::string> KXXmlSettings::GetConfigured(const std::string& elementName) {
  auto v = GetSetting(elementName);
  if (!v) return std::nullopt;
  const char* blanks = " \t\r\n";
  size_t b = v->find_first_not_of(blanks);
  if (b == std::string::npos) return std::nullopt;
  std::string t = v->substr(b, v->find_last_not_of(blanks) - b + 1);
  // Tested after trimming, so blanks before the placeholder do not hide it.
  if (t.rfind("xxxxx", 0) == 0) return std::nullopt;
  return t;
}
