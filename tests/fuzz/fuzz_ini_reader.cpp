// Fuzz target: the INI reader on arbitrary text. A parse either succeeds or stops with KXIniError; what it read
// must then write out and read back without a crash, and the getters must accept every stored value.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/config/KXIni.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  KXIni ini;
  try {
    ini.OpenFromString(text);
  } catch (const KXIniError&) {
  }
  for (auto& [name, section] : ini.Sections())
    for (auto& [key, value] : section) {
      (void)ini.GetInt(name, key, 0);
      (void)ini.GetDouble(name, key, 0);
      (void)ini.GetBool(name, key, false);
      (void)ini.GetBytes(name, key);
      (void)ini.GetDateTime(name, key);
    }
  KXIni again;
  try {
    again.OpenFromString(ini.ToString());
  } catch (const KXIniError&) {
  }
  return 0;
}
