// Fuzz target: the settings file KXSettings.xml read through the native settings class. Any text must give
// a value or none (with its message box) for the settings the game asks for and for a name from the input.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "framework/config/KXXmlSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::Engine* e = [] {
    engine::EngineConfig cfg;
    cfg.openStore = false;
    cfg.logToFile = false;
    return new engine::Engine(cfg);
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  e->Res().AddText("KXSettings", text);
  // An element name that the input itself uses, when it has one.
  std::string name = "statistics_server";
  if (auto lt = text.find('<'); lt != std::string::npos) {
    auto end = text.find_first_of(" />", lt + 1);
    name = text.substr(lt + 1, end == std::string::npos ? std::string::npos : end - lt - 1);
  }
  (void)KXXmlSettings::GetSetting("statistics_server");
  (void)KXXmlSettings::GetSetting(name);
  while (e->Dialog().AnswerTop(0)) {
  }
  e->Dialog().ClearLog();
  return 0;
}
