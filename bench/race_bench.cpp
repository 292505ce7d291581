// A whole race as the command line plays it: the real scenes, a level-25 save and the autopilot on the
// headless backend. One benchmark reports how much faster than real time the race plays, the other how many
// heap allocations a race frame makes once the race has settled into its steady state.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Autopilot.h"
#include "app/PrefsTool.h"
#include "bench/AllocCounter.h"
#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "framework/platform/KXInterface.h"
#include "game/race/GameKernel.h"
#include "scenes/Boot.h"

namespace {

constexpr int kLevel = 25;
constexpr std::uint64_t kSeed = 1;

// A fresh data directory holding a save at the benchmark's level; removed when the object goes.
class RaceSave {
 public:
  RaceSave() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "velmora-race-XXXXXX").string();
    if (char* d = mkdtemp(tmpl.data())) path_ = d;
    std::string err;
    app::SetPrefs(path_, {{"Level", std::to_string(kLevel)}}, err);
  }
  ~RaceSave() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The engine, scenes and autopilot as `velmora autoplay --headless --seed 1` sets them up.
struct Race {
  explicit Race(const std::string& dataDir) {
    engine::EngineConfig cfg;
    cfg.dataDir = dataDir;
    cfg.seed = kSeed;
    cfg.seeded = true;
    cfg.unseen = true;
    engine = std::make_unique<engine::Engine>(cfg);
    std::string why;
    engine->Start(why);
    KXInterface::SetInstanceForTests(nullptr);  // each race stands for a process of its own
    scenes::Boot(*engine, {}, why);
    pilot = std::make_unique<app::Autopilot>(
        *engine, 1, kSeed, [this](const std::string& line) { result = line; }, [](const std::string&) {});
    pilot->Install();
  }
  ~Race() {
    pilot.reset();
    engine.reset();
  }
  bool Racing() const {
    GameKernel* k = GameKernel::Find();
    return k && k->Gc == GameCondition::Game;
  }

  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<app::Autopilot> pilot;
  std::string result;
};

// Frames of one race that ran in the state Game, and the wall time of the whole run (menu and end included).
void BM_RaceLevel25Headless(benchmark::State& state) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  double simSeconds = 0, wallSeconds = 0;
  std::int64_t raceFrames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    RaceSave save;
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    std::int64_t frames = 0;
    {
      Race race(save.Path());
      while (!race.pilot->Done() && race.engine->Step())
        if (race.Racing()) ++frames;
    }
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    simSeconds += static_cast<double>(frames) / 60.0;
    raceFrames = frames;
  }
  state.counters["race_frames"] = static_cast<double>(raceFrames);
  state.counters["times_real_time"] = wallSeconds > 0 ? simSeconds / wallSeconds : 0;
  state.counters["budget_times_real_time"] = 1000;
}
BENCHMARK(BM_RaceLevel25Headless)->Unit(benchmark::kMillisecond)->Iterations(3);

// Heap allocations per race frame, counted over 1000 frames of racing after a warm-up (a revive dialog on the
// way is stepped through unmeasured). Two kinds of frame are reported apart from the steady ones, which must
// allocate nothing: those that lay a speed pickup (the pool holds the ones built with the course and the ones
// taken back; a race that outlasts them builds more), and those that leave racing (a crash that offers the
// revive, the finish), where the game saves and the autopilot writes its progress line.
void BM_RaceFrameAllocations(benchmark::State& state) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  constexpr int kWarmUp = 400, kMeasured = 1000;
  RaceSave save;
  Race race(save.Path());
  int racing = 0;
  while (racing < kWarmUp && !race.pilot->Done() && race.engine->Step())
    if (race.Racing()) ++racing;
  std::uint64_t total = 0, worst = 0, pickupAllocs = 0, leavingAllocs = 0, steadyAllocs = 0, steadyWorst = 0;
  int measured = 0, pickupFrames = 0, leavingFrames = 0;
  for (auto _ : state) {
    bench::TraceAllocations(true);
    while (measured < kMeasured && !race.pilot->Done()) {
      GameKernel* k = GameKernel::Find();
      if (!k || (k->Gc != GameCondition::Game && k->Gc != GameCondition::Resuscitate)) break;  // over
      if (k->Gc == GameCondition::Resuscitate) {
        bench::TraceAllocations(false);
        race.engine->Step();
        bench::TraceAllocations(true);
        continue;
      }
      const float timer = k->Stime加速道具生成;
      bench::AllocScope scope;
      race.engine->Step();
      const std::uint64_t n = scope.Count();
      total += n;
      worst = std::max(worst, n);
      // The spawn timer starts again from 0 in the frame that lays a pickup.
      k = GameKernel::Find();
      if (!k || k->Gc != GameCondition::Game) {
        ++leavingFrames;
        leavingAllocs += n;
      } else if (k->Stime加速道具生成 < timer) {
        ++pickupFrames;
        pickupAllocs += n;
      } else {
        steadyAllocs += n;
        steadyWorst = std::max(steadyWorst, n);
      }
      ++measured;
    }
    bench::TraceAllocations(false);
  }
  state.counters["frames"] = measured;
  state.counters["allocs_per_frame"] = measured ? static_cast<double>(total) / measured : 0;
  state.counters["worst_frame_allocs"] = static_cast<double>(worst);
  state.counters["pickup_frames"] = pickupFrames;
  state.counters["pickup_frame_allocs"] = static_cast<double>(pickupAllocs);
  state.counters["leaving_frames"] = leavingFrames;
  state.counters["leaving_frame_allocs"] = static_cast<double>(leavingAllocs);
  state.counters["steady_frame_allocs"] = static_cast<double>(steadyAllocs);
  state.counters["steady_worst_frame_allocs"] = static_cast<double>(steadyWorst);
  state.counters["budget_allocs_per_frame"] = 0;
}
BENCHMARK(BM_RaceFrameAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
