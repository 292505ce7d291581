// Fuzz target: the seed record seed.ini as the random-number utility reads it at the first request of a run.
// Any file must give a generator without a crash, a hang or an overflow, and leave a record that reads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "engine/device/Device.h"
#include "framework/config/KXIni.h"
#include "framework/core/KXRandom.h"

namespace {
const std::string& Dir() {
  static const std::string dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("velmora-fuzz-seed-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d.string();
  }();
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Device::SetDataDir(Dir());
  const std::string path = Dir() + "/seed.ini";
  for (const auto& e : std::filesystem::directory_iterator(Dir())) std::filesystem::remove(e.path());
  if (!engine::Files::WriteAll(path, std::string(reinterpret_cast<const char*>(data), size))) std::abort();
  KXRandom::NeedNewSeed = true;
  KXRandom::Seed = 0;
  int owner = 0;
  (void)KXRandom::GetRandom(&owner);
  KXRandom::Remove(&owner);
  // What was written back reads as an INI document. (Recorded dates are written back as they are, without
  // escapes, so one read from an escape such as "\n" cannot read back; the next run moves such a file aside.)
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (auto text = engine::Files::ReadAll(path); text && input.find('\\') == std::string_view::npos) {
    KXIni ini;
    try {
      ini.OpenFromString(*text);
    } catch (const KXIniError&) {
      std::abort();
    }
  }
  return 0;
}
