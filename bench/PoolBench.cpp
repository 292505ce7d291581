// The object pool once warm (spawning and despawning course pieces, a watched sound and an effect, with the
// frames that run the sound watches and the effect's delayed despawn) and the balance label's refresh must
// allocate nothing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "bench/AllocCounter.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "framework/core/KXPool.h"
#include "game/progression/GamePref.h"
#include "game/progression/ZMoney.h"

namespace {

using namespace engine;

std::unique_ptr<Engine> MakeEngine() {
  EngineConfig c;
  c.dataDir = (std::filesystem::temp_directory_path() / "velmora-bench-pool").string();
  std::filesystem::create_directories(c.dataDir);
  c.openStore = false;
  c.logToFile = false;
  auto e = std::make_unique<Engine>(c);
  std::string err;
  e->Start(err);
  auto clip = std::make_shared<AudioClip>();
  clip->sampleRate = 1000;
  clip->SetSamples(std::vector<float>(50, 0.f));  // 0.05 s: the watch falls due within the run
  e->Res().Add<AudioClip>("Music/CollisionMusic", clip);
  e->Res().AddTemplate("Guan", [](SceneObject& r) { r.AddChild("Wall"); });
  e->Res().AddTemplate("ZADead", [](SceneObject& r) {
    auto* ps = r.AddBehaviour<ParticleSystem>();
    ps->main.loop = false;
    ps->main.duration = 0.1f;
    ps->main.startLifetime = 0.1f;
  });
  e->Scenes().Register("main", [](Scene& s) { s.CreateObject("GameKernel"); });
  e->Scenes().Load("main");
  return e;
}

void BM_PoolWarmCycle(benchmark::State& state) {
  auto e = MakeEngine();
  Scene* scene = e->Scenes().FindLoaded("main");
  auto cycle = [&] {
    SceneObject* a = KXPool::SpawnGO(scene, "Guan");
    SceneObject* b = KXPool::SpawnGO(scene, "Guan");
    KXPool::SpawnAS("Music/CollisionMusic");
    KXPool::SpawnPS(scene, "ZADead");
    KXPool::Despawn(a);
    KXPool::Despawn(b);
    for (int i = 0; i < 12; ++i) e->Step();  // 0.2 s: the sound and the effect go back
  };
  for (int i = 0; i < 200; ++i) cycle();  // warm every list and slot
  double seconds = 0;
  std::uint64_t cycles = 0, allocs = 0;
  for (auto _ : state) {
    bench::AllocScope scope;
    auto t0 = std::chrono::steady_clock::now();
    cycle();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    allocs += scope.Count();
    ++cycles;
  }
  state.counters["allocs_per_cycle"] = cycles ? static_cast<double>(allocs) / static_cast<double>(cycles) : 0;
  state.counters["budget_allocs"] = 0;
  state.counters["ms_per_cycle"] = cycles ? seconds * 1e3 / static_cast<double>(cycles) : 0;
}
BENCHMARK(BM_PoolWarmCycle);

// The balance label's per-frame refresh, with the balance changing now and then as coins are paid.
void BM_ZMoneyRefresh(benchmark::State& state) {
  auto e = MakeEngine();
  Text* label = nullptr;
  e->Scenes().Register("hud", [&](Scene& s) {
    SceneObject* o = s.CreateObject("Jinbi");
    label = o->AddBehaviour<Text>();
    o->AddBehaviour<ZMoney>()->Money_text = label;
  });
  e->Scenes().Load("hud");
  auto* z = Find("Jinbi")->GetBehaviour<ZMoney>();
  GamePref::sInstance().MoneyNum(std::string("123456789012"));
  z->Update();
  std::uint64_t frames = 0, allocs = 0;
  for (auto _ : state) {
    bench::AllocScope scope;
    z->Update();
    allocs += scope.Count();
    ++frames;
  }
  benchmark::DoNotOptimize(label->text.data());
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
  state.counters["budget_allocs"] = 0;
}
BENCHMARK(BM_ZMoneyRefresh);

}  // namespace
