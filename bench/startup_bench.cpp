// Start-up as the command line runs it headless: from a new engine to the splash's first frame, and on to the
// main menu's first frame once the splash has held it back its three seconds (simulated frames). Each run
// takes a fresh engine and data directory; the game's art, drawn once per process, is ready after the first.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "framework/platform/KXInterface.h"
#include "game/race/GameKernel.h"
#include "scenes/Boot.h"

namespace {

struct Boot {
  Boot() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "velmora-boot-XXXXXX").string();
    if (char* d = mkdtemp(tmpl.data())) dir = d;
    engine::EngineConfig cfg;
    cfg.dataDir = dir;
    cfg.seeded = true;
    e = std::make_unique<engine::Engine>(cfg, engine::MakeHeadlessBackend());
    std::string why;
    e->Start(why);
    KXInterface::SetInstanceForTests(nullptr);  // each start-up stands for a process of its own
    scenes::Boot(*e, {}, why);
  }
  ~Boot() {
    e.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string dir;
  std::unique_ptr<engine::Engine> e;
};

void BM_HeadlessStartToFirstFrame(benchmark::State& state) {
  engine::Log::SetStderrLevel(engine::LogLevel::Warning);
  for (auto _ : state) {
    Boot b;
    b.e->Step();
    state.PauseTiming();
    b.e.reset();  // shutting down is not start-up
    state.ResumeTiming();
  }
  state.counters["budget_ms"] = 100;
}
BENCHMARK(BM_HeadlessStartToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_HeadlessStartToMainMenu(benchmark::State& state) {
  engine::Log::SetStderrLevel(engine::LogLevel::Warning);
  std::int64_t frames = 0;
  for (auto _ : state) {
    Boot b;
    while (!GameKernel::Find() && b.e->TimeData().frameCount < 600) b.e->Step();
    b.e->Step();  // the menu's first frame
    frames = b.e->TimeData().frameCount;
    state.PauseTiming();
    b.e.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_HeadlessStartToMainMenu)->Unit(benchmark::kMillisecond);

}  // namespace
