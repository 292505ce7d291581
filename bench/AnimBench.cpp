// Benchmarks of the late-work animation systems: a frame with hundreds of running tweens, shakes and
// animators, and a frame that starts and finishes tweens, both of which must allocate nothing once warm.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/AllocCounter.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/SceneObject.h"

using namespace engine;

namespace {
// Holds a colour and draws nothing, giving the animators' Colour track something cheap to write
// to.
class Tint : public Behaviour, public Tintable {
 public:
  Color c;
  Color GetColor() const override { return c; }
  void SetColor(Color v) override { c = v; }
};

// Starts an engine without store or log file and with a fixed seed, so that runs are repeatable.
std::unique_ptr<Engine> BootEngine() {
  EngineConfig c;
  c.dataDir = (std::filesystem::temp_directory_path() / "velmora-bench-anim").string();
  std::filesystem::create_directories(c.dataDir);
  c.openStore = false;
  c.logToFile = false;
  c.seeded = true;
  c.seed = 7;
  auto e = std::make_unique<Engine>(c);
  std::string err;
  e->Start(err);
  return e;
}
}  // namespace

static void BM_AnimationFrame(benchmark::State& state) {
  auto eng = BootEngine();
  auto ctrl = std::make_shared<AnimatorController>("Pulse");
  AnimationState& s = ctrl->AddState("Pulse", 0.8f, true);
  // The scale goes from 1 to 1.2 at 0.4 s and back to 1 at 0.8 s, the state's full length, so the
  // loop closes without a jump in size.
  s.Track("", AnimProperty::LocalScale).Key(0, Vec3(1, 1, 1)).Key(0.4f, Vec3(1.2f, 1.2f, 1.2f)).Key(0.8f, Vec3(1, 1, 1));
  s.Track("", AnimProperty::Colour).Key(0, Color::White()).Key(0.8f, Color::Red());
  eng->Scenes().Register("bench", [&](Scene& sc) {
    for (int i = 0; i < 200; ++i) sc.CreateObject("T");
    for (int i = 0; i < 50; ++i) sc.CreateObject("S");
    for (int i = 0; i < 50; ++i) {
      SceneObject* o = sc.CreateObject("A");
      o->AddBehaviour<Tint>();
      o->AddBehaviour<Animator>(ctrl);
    }
  });
  eng->Scenes().Load("bench");
  int made = 0;
  // All 200 objects share the name T. Renaming the one just found takes it out of the next search,
  // so each pass gets a different object.
  for (int i = 0; i < 200; ++i)
    if (SceneObject* o = Find("T")) {
      o->SetName("T" + std::to_string(i));
      // Loops without end, so the number of running tweens stays the same however many frames are
      // measured.
      Tweens::Scale(o, 1.1f, 1.f)->SetLoops(-1, LoopType::Yoyo)->SetEase(Ease::InOutQuad);
      ++made;
    }
  for (int i = 0; i < 50; ++i)
    if (SceneObject* o = Find("S")) {
      o->SetName("S" + std::to_string(i));
      Tweens::ShakeRotation(o, 1.f, 5.f, 8, 90)->SetLoops(-1);
      ++made;
    }
  // These steps come before the AllocScope, so arrays growing to their working size are not
  // counted.
  for (int i = 0; i < 120; ++i) eng->Step();  // warm up
  bench::AllocScope allocs;
  std::int64_t frames = 0;
  for (auto _ : state) {
    eng->Step();
    ++frames;
  }
  // Read before the counters are written: writing one allocates.
  const std::uint64_t counted = allocs.Count();
  // 250 when every object was found (200 scales and 50 shakes); a lower figure means that the
  // frame did less work.
  state.counters["tweens"] = made;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(counted) / static_cast<double>(frames) : 0.0;
  state.counters["budget_allocs_per_frame"] = 0;
}
BENCHMARK(BM_AnimationFrame);

static void BM_TweenChurn(benchmark::State& state) {
  auto eng = BootEngine();
  eng->Scenes().Register("bench", [](Scene& sc) {
    for (int i = 0; i < 20; ++i) sc.CreateObject("C" + std::to_string(i));
  });
  eng->Scenes().Load("bench");
  SceneObject* objs[20];
  // Looked up once, so that building names and searching stay out of the measured frames.
  for (int i = 0; i < 20; ++i) objs[i] = Find("C" + std::to_string(i));
  int completed = 0;
  auto frame = [&] {
    // Each frame starts 20 coin-style tweens of 0.1 s that finish a few frames later.
    for (SceneObject* o : objs) Tweens::Move(o, {1, 2, -1}, 0.1f)->OnComplete([&completed] { ++completed; });
    eng->Step();
  };
  // Starts 1,200 tweens in all, with earlier ones finishing meanwhile, so finished tweens can be
  // reused before counting begins.
  for (int i = 0; i < 60; ++i) frame();  // warm: the pool reaches its working size
  bench::AllocScope allocs;
  std::int64_t frames = 0;
  for (auto _ : state) {
    frame();
    ++frames;
  }
  // The right side of an assignment is evaluated first since C++17, so the count is read before
  // the counter's entry is created, which allocates.
  state.counters["allocs_per_frame"] =
      frames ? static_cast<double>(allocs.Count()) / static_cast<double>(frames) : 0.0;
  state.counters["budget_allocs_per_frame"] = 0;
  state.counters["pooled_tweens"] = static_cast<double>(Tweens::System().AllocatedCount());
  // Keeps the compiler from dropping the callbacks' counting as unused work.
  benchmark::DoNotOptimize(completed);
}
BENCHMARK(BM_TweenChurn);
