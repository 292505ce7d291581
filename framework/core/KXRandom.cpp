// Seed establishment and the seed record. An unreadable seed.ini is moved aside with a timestamped name and
// reported in one line; the run then continues as without a file.
#include "framework/core/KXRandom.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/clock/WallClock.h"
#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "framework/config/KXDateTool.h"
#include "framework/config/KXIni.h"
#include "framework/core/KXLog.h"

std::map<const void*, std::unique_ptr<KXRandomGenerator>> KXRandom::s_AllRandoms;
bool KXRandom::NeedNewSeed = true;
std::int32_t KXRandom::Seed = 0;

namespace {

constexpr const char* kSeedFile = "seed.ini";
constexpr int kKeep = 20;

struct SeedEntry {
  std::int64_t n;
  std::int32_t seed;
  std::string date;
};

void ReadSeedFile(KXIni& ini) {
  try {
    ini.OpenFromSaveDir(kSeedFile);
  } catch (const std::exception& e) {
    std::string path = engine::Device::DataPath(kSeedFile);
    std::string aside = path + ".bad-" + KXDateTool::ToString(KXDateTool::Now(), "yyyyMMdd-HHmmss");
    std::rename(path.c_str(), aside.c_str());
    engine::Log::Warning("seed.ini could not be read (" + std::string(e.what()) + "); moved aside to " + aside +
                         ", starting a new seed record");
    ini.Clear();
  }
}

}  // namespace

std::int32_t KXRandomGenerator::Next() {
  return std::uniform_int_distribution<std::int32_t>(0, std::numeric_limits<std::int32_t>::max() - 1)(mEngine);
}
std::int32_t KXRandomGenerator::Next(std::int32_t max) { return Next(0, max); }
std::int32_t KXRandomGenerator::Next(std::int32_t min, std::int32_t max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<std::int32_t>(min, max - 1)(mEngine);
}
double KXRandomGenerator::NextDouble() { return std::uniform_real_distribution<double>(0.0, 1.0)(mEngine); }

void KXRandom::EstablishSeed() {
  KXIni ini;
  ReadSeedFile(ini);
  // The record's numbers are read defensively: a negative count counts nothing, and the entry numbers run in
  // 64 bits, so that a count at the top of the 32-bit range neither wraps nor loops for ever.
  const std::int64_t count = std::max(0, ini.GetInt("count", 0));
  bool reuse = !ini.GetBool("NeedNewSeed", true);

  std::vector<SeedEntry> entries;
  for (std::int64_t n = std::max<std::int64_t>(1, count - (kKeep - 1)); n <= count; ++n) {
    std::string c = "c" + std::to_string(n);
    if (!ini.ContainsKey(c)) continue;
    entries.push_back({n, ini.GetInt(c, 0), ini.GetString("d" + std::to_string(n), "")});
  }
  if (static_cast<int>(entries.size()) >= kKeep) entries.erase(entries.begin());

  // A file that asks for reuse but records no seed gets a new one, and keeps asking for reuse from then on.
  bool keepReuse = reuse && entries.empty();
  if (!reuse || entries.empty()) {
    std::mt19937 timeSeeded(static_cast<std::uint32_t>(engine::WallClock::NowMillis()));
    std::int32_t drawn =
        std::uniform_int_distribution<std::int32_t>(0, std::numeric_limits<std::int32_t>::max())(timeSeeded);
    if (drawn != std::numeric_limits<std::int32_t>::max()) ++drawn;
    Seed = drawn;
    // A count with no room left for the next number starts the numbering again, keeping the entries.
    std::int64_t next = count + 1;
    if (next > std::numeric_limits<std::int32_t>::max()) {
      engine::Log::Warning("seed.ini counts " + std::to_string(count) +
                           " seeds, the most it can number: its entries are numbered again from 1");
      for (size_t i = 0; i < entries.size(); ++i) entries[i].n = static_cast<std::int64_t>(i) + 1;
      next = static_cast<std::int64_t>(entries.size()) + 1;
    }
    entries.push_back({next, drawn, KXDateTool::NowDateTimeString()});
    KXIni out;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      out.SetValue("c" + std::to_string(it->n), it->seed);
      out.SetValue("d" + std::to_string(it->n), it->date);
    }
    out.SetValue("count", static_cast<std::int32_t>(next));
    out.SetValue("NeedNewSeed", !keepReuse);
    try {
      out.WriteToSaveDir(kSeedFile);
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("seed.ini could not be written: ") + e.what());
    }
  } else {
    Seed = entries.back().seed;
    if (Seed == 0) NeedNewSeed = false;
  }
  KXLog::Log("KXRandom seed", Seed);
}

KXRandomGenerator& KXRandom::GetRandom(const void* obj) {
  auto it = s_AllRandoms.find(obj);
  if (it != s_AllRandoms.end()) return *it->second;
  if (NeedNewSeed && Seed == 0) EstablishSeed();
  auto& slot = s_AllRandoms[obj];
  slot = std::make_unique<KXRandomGenerator>(Seed);
  return *slot;
}

void KXRandom::Remove(const void* obj) { s_AllRandoms.erase(obj); }

int KXRandom::Range(const void*, int min, int max) { return engine::Random::Range(min, max); }
float KXRandom::Range(const void*, float min, float max) { return engine::Random::Range(min, max); }
float KXRandom::Value(const void*) { return engine::Random::Value(); }

void KXRandom::DumpRandomCount() { KXLog::Log("All Random Count", s_AllRandoms.size()); }
