// Fuzz target: a save holding arbitrary rows. The input becomes key/value rows (mostly under the game's own
// keys, as a save written by another tool or damaged in part would hold them) in a fresh store; the autopilot
// then boots the game on it and plays a few hundred headless frames, which must neither crash, hang nor
// overflow.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/App.h"
#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/progression/GamePref.h"

namespace {

const std::string& Dir() {
  static const std::string dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("velmora-fuzz-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d.string();
  }();
  return dir;
}

// The keys a save holds: every property, and the indexed families.
const std::vector<std::string>& Keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (const auto& p : GamePref::Properties()) k.emplace_back(p.name);
    for (int i = 0; i < 12; ++i) k.push_back("ZAnum" + std::to_string(i));
    for (int i = 0; i < 24; ++i) k.push_back("Player" + std::to_string(i));
    for (int i = 0; i < 4; ++i) k.push_back(std::to_string(i) + "DayMoney");
    return k;
  }();
  return keys;
}

struct Reader {
  const std::uint8_t* p;
  std::size_t n;
  bool More() const { return n > 0; }
  std::uint8_t Byte() {
    if (!n) return 0;
    --n;
    return *p++;
  }
  std::uint32_t Word() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | Byte();
    return v;
  }
  std::string Text(std::size_t max) {
    std::size_t len = std::min<std::size_t>(Byte() % (max + 1), n);
    std::string s(reinterpret_cast<const char*>(p), len);
    p += len;
    n -= len;
    return s;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = [] {
    engine::Log::SetStderrLevel(engine::LogLevel::Off);
    return true;
  }();
  (void)quiet;
  for (const auto& e : std::filesystem::directory_iterator(Dir())) std::filesystem::remove_all(e.path());
  {
    engine::KeyValueStore s;
    if (!s.Open(Dir() + "/prefs.sqlite")) return 0;
    Reader r{data, size};
    for (int row = 0; row < 64 && r.More(); ++row) {
      const std::uint8_t k = r.Byte();
      const std::string key = k < 224 ? Keys()[k % Keys().size()] : r.Text(24);
      switch (r.Byte() % 3) {
        case 0: s.SetInt(key, static_cast<std::int32_t>(r.Word())); break;
        case 1: {
          const std::uint32_t bits = r.Word();
          float f;
          std::memcpy(&f, &bits, sizeof f);
          s.SetFloat(key, f);
          break;
        }
        default: s.SetString(key, r.Text(32));
      }
    }
    s.Flush();
  }
  std::string out, err;
  app::Run({"autoplay", "--frames", "400", "--seed", "1", "--data-dir", Dir()}, out, err);
  return 0;
}
