// Delayed-call dispatch: the cost of one scheduler pass over 10,000 live calls, and proof that a pass
// (maintenance and compaction included) allocates nothing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "bench/AllocCounter.h"
#include "engine/Engine.h"
#include "framework/core/KXDelay.h"

namespace {

// A headless engine with one empty scene, writing no files.
struct DelayBenchWorld {
  static engine::EngineConfig Config() {
    engine::EngineConfig c;
    c.openStore = false;
    c.logToFile = false;
    c.seeded = true;
    return c;
  }
  DelayBenchWorld() : eng(Config()) {
    std::string err;
    eng.Start(err);
    eng.Scenes().Register("bench", [](engine::Scene&) {});
    eng.Scenes().Load("bench");
  }
  engine::Engine eng;
};

constexpr int kLiveCalls = 10000;
constexpr double kBudgetNsPerPass = 500000;  // half a millisecond of a 16.7 ms frame

// range(0): how many of the live calls run in every pass (the rest wait on a long delay or are paused).
void BM_DelayDispatchPass(benchmark::State& state) {
  DelayBenchWorld w;
  KXDelayScheduler* timing = KXDelay::GetGTiming();
  const int running = static_cast<int>(state.range(0));
  std::uint64_t counter = 0;
  for (int i = 0; i < kLiveCalls; ++i) {
    const std::string tag = "bench" + std::to_string(i % 16);
    if (i < running) KXDelay::DelayCallEveryFrame(tag, [&counter] { ++counter; });
    else if (i % 2 == 0) KXDelay::DelayCall(tag, 1.0e9f, [&counter] { ++counter; });
    else KXDelay::DelayCallRepeat(1.0e9f, [&counter] { ++counter; });
  }
  w.eng.Step();  // the scheduler's skipped first frame; also sets the frame time that passes advance by

  std::uint64_t allocations = 0;
  std::int64_t passes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    bench::AllocScope scope;
    timing->Update();
    allocations += scope.Count();
    ++passes;
  }
  const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  benchmark::DoNotOptimize(counter);

  state.counters["live_calls"] = static_cast<double>(timing->LiveCount());
  state.counters["ns_per_pass"] = passes ? ns / static_cast<double>(passes) : 0;
  state.counters["budget_ns_per_pass"] = kBudgetNsPerPass;
  state.counters["allocs_per_pass"] = passes ? static_cast<double>(allocations) / static_cast<double>(passes) : 0;
  state.counters["budget_allocs_per_pass"] = 0;
  if (allocations != 0) state.SkipWithError("a delayed-call dispatch pass allocated on the heap");
  if (counter == 0 && running > 0) state.SkipWithError("no delayed call ran");
}
BENCHMARK(BM_DelayDispatchPass)->Arg(kLiveCalls)->Arg(kLiveCalls / 10)->Unit(benchmark::kMicrosecond);

}  // namespace
