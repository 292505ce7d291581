// Building the main scene: loading "main" from its registered builder (interface, racer, camera, finish
// line, previews and every behaviour's references), measured per load once the art and templates exist.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Engine.h"
#include "scenes/Boot.h"

namespace {

void BM_BuildMainScene(benchmark::State& state) {
  engine::EngineConfig c;
  c.openStore = false;
  c.logToFile = false;
  c.seeded = true;
  engine::Engine eng(c);
  std::string err;
  eng.Start(err);
  scenes::BootOptions boot;
  boot.scene = "main";  // the first load draws the shared art
  scenes::Boot(eng, boot, err);
  eng.Scenes().Register("empty", [](engine::Scene&) {});
  for (auto _ : state) {
    eng.Scenes().Load("main");
    state.PauseTiming();
    eng.Scenes().Load("empty");
    // A frame clears what the unloaded scene left in the engine's lists (behaviours waiting for their first
    // frame, emptied live slots): without it they grow with every load and each unload scans them all.
    eng.Step();
    state.ResumeTiming();
  }
  state.counters["budget_ms"] = 30;
}
BENCHMARK(BM_BuildMainScene)->Unit(benchmark::kMillisecond);

}  // namespace
