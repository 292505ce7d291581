// Interface layout and hit-testing: one layout pass plus one hit-test over a canvas of 300 widgets (panels
// holding images, labels and buttons), the work the interface system does in a frame with a press.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/AllocCounter.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {
// Times a forced layout followed by a hit-test and counts the heap allocations the two make
// together. The builder lays panels out as a grid on one canvas and fills each with a smaller grid
// of labels, images and buttons. The benchmark loads that scene, runs one whole frame and one
// layout before the clock starts, then repeats the pair while the probe point moves sideways.
void BuildWidgets(Scene& s) {
  SceneObject* c = s.CreateObject("Canvas");
  c->AddBehaviour<UIRect>();
  c->AddBehaviour<Canvas>();
  c->AddBehaviour<CanvasScaler>();
  // 30 panels x (panel + 9 children) = 300 widgets.
  for (int p = 0; p < 30; ++p) {
    SceneObject* panel = c->AddChild("Panel" + std::to_string(p));
    auto* pr = panel->AddBehaviour<UIRect>();
    // Anchors as fractions, five columns by six rows. Panel 7 falls in column 2, row 1, so its
    // anchors run from 0.4 to 0.6 on x and from 1/6 to 2/6 on y.
    pr->SetAnchors({static_cast<float>(p % 5) / 5.f, static_cast<float>(p / 5) / 6.f},
                   {static_cast<float>(p % 5 + 1) / 5.f, static_cast<float>(p / 5 + 1) / 6.f});
    pr->SetSizeDelta({-8, -8});
    panel->AddBehaviour<Image>();
    for (int k = 0; k < 9; ++k) {
      SceneObject* o = panel->AddChild("W" + std::to_string(k));
      auto* r = o->AddBehaviour<UIRect>();
      r->SetAnchors({static_cast<float>(k % 3) / 3.f, static_cast<float>(k / 3) / 3.f},
                    {static_cast<float>(k % 3 + 1) / 3.f, static_cast<float>(k / 3 + 1) / 3.f});
      r->SetSizeDelta({-4, -4});
      if (k % 3 == 0) o->AddBehaviour<Text>("Label " + std::to_string(k));
      else o->AddBehaviour<Image>();
      if (k % 3 == 1) o->AddBehaviour<Button>();
    }
  }
}
}  // namespace

static void BM_UILayoutAndHitTest300(benchmark::State& state) {
  EngineConfig cfg;
  cfg.openStore = false;
  cfg.logToFile = false;
  Engine e(cfg);
  e.Scenes().Register("ui", BuildWidgets);
  e.Scenes().Load("ui");
  // Start is not called here, so this first Step starts the engine itself before it runs the
  // frame.
  e.Step();
  UISystem& ui = e.GetSystem<UISystem>();
  ui.LayoutNow();
  size_t widgets = ui.DrawList(ui.CanvasesInDrawOrder().front()).size() - 1;
  std::uint64_t allocs = 0;
  int hits = 0;
  float x = 10;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    bench::AllocScope scope;
    ui.LayoutNow();
    SceneObject* hit = ui.Raycast({x, 350});
    allocs += scope.Count();
    hits += hit != nullptr;
    benchmark::DoNotOptimize(hit);
    // From 10 the probe goes up by 7 to 444, the first value above 440, and then starts again: 63
    // positions in turn.
    x = x > 440 ? 10 : x + 7;
  }
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  state.counters["ms_per_iter"] = ms / static_cast<double>(state.iterations());
  state.counters["widgets"] = static_cast<double>(widgets);
  state.counters["budget_ms"] = 0.2;
  state.counters["allocs_per_iter"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UILayoutAndHitTest300)->Unit(benchmark::kMicrosecond);
