// Effects in steady state: a frame with looping particle systems, racer trails and playing sounds must not
// touch the heap once warm, and the particle and trail work must stay a small part of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/AllocCounter.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipGen.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/log/Log.h"

using namespace engine;

namespace {

// mkdtemp writes the unique suffix over the X's in place and creates the directory, hence the
// modifiable string. Each run thus gets a directory of its own.
std::string TempDataDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
  char* p = mkdtemp(tmpl.data());
  return p ? std::string(p) : tmpl;
}

// Varies the settings by index so that one scene covers several code paths; the names built here
// are how the benchmark finds the objects again.
void BuildEffectsScene(Scene& s) {
  for (int i = 0; i < 20; ++i) {
    auto* ps = s.CreateObject("Effect" + std::to_string(i))->AddBehaviour<ParticleSystem>();
    ps->main.duration = 1;
    ps->main.loop = true;
    ps->main.startLifetime = MinMaxFloat::Between(0.5f, 1.5f);
    ps->main.gravityModifier = 0.5f;
    ps->main.maxParticles = 200;
    ps->main.simulationSpace = i % 2 ? ParticleSpace::World : ParticleSpace::Local;
    // At 60 a second and at most 1.5 s of life, the steady rate keeps about 90 particles alive,
    // which leaves room for the bursts under the cap of 200.
    ps->emission.rateOverTime = 60;
    ps->emission.bursts = {{0.f, 20}, {0.5f, 10, 3, 0.05f}};
    // The 20 effects go through four shapes, five times each. As the space alternates with the
    // same index, shapes 0 and 2 are simulated locally and 1 and 3 in the world.
    ps->shape.type = static_cast<ParticleShapeType>(i % 4);
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = Gradient({{Color::Red(), 0}, {Color::Yellow(), 0.5f}, {Color::Blue(), 1}},
                                           {{1, 0}, {0, 1}});
  }
  for (int i = 0; i < 16; ++i) {
    auto* tr = s.CreateObject("Racer" + std::to_string(i))->AddBehaviour<TrailRenderer>();
    tr->time = 0.5f;
    tr->minVertexDistance = 0.05f;
  }
  // Two clips are made once and shared by the eight sources.
  auto beep = ClipGen::Tone("beep", Waveform::Square, 660, 0.2f);
  auto loop = ClipGen::Tone("loop", Waveform::Sine, 220, 1.f);
  for (int i = 0; i < 8; ++i) {
    auto* src = s.CreateObject("Sound" + std::to_string(i))->AddBehaviour<AudioSource>();
    // Odd sources loop the long tone, even ones play the short beep once.
    src->clip = i % 2 ? loop : beep;
    src->loop = i % 2;
    src->playOnAwake = true;
  }
}

}  // namespace

static void BM_EffectsSteadyFrame(benchmark::State& state) {
  Log::SetStderrLevel(LogLevel::Warning);
  std::string dir = TempDataDir();
  {
    // The engine lives in this inner block so that it is destroyed before its data directory is
    // removed.
    EngineConfig c;
    c.dataDir = dir;
    c.seeded = true;
    c.seed = 7;
    c.openStore = false;
    c.logToFile = false;
    Engine e(c);
    std::string err;
    e.Start(err);
    e.Scenes().Register("fx", BuildEffectsScene);
    e.Scenes().Load("fx");
    std::vector<SceneObject*> racers;
    std::vector<AudioSource*> shots;
    for (int i = 0; i < 16; ++i) racers.push_back(Find("Racer" + std::to_string(i)));
    // Steps by two to pick Sound0, 2, 4 and 6, the sources that do not loop and must be started
    // again.
    for (int i = 0; i < 8; i += 2) shots.push_back(Find("Sound" + std::to_string(i))->GetBehaviour<AudioSource>());
    std::int64_t frame = 0;
    // Moves each racer 0.3 along z a frame, well over the trails' minimum vertex distance of 0.05,
    // so the trails keep taking new points. It uses the vectors filled above, so no name is built
    // or searched for in a measured frame.
    e.AddFrameHook([&] {
      ++frame;
      for (size_t i = 0; i < racers.size(); ++i)
        racers[i]->SetPosition({static_cast<float>(i), 0, 0.3f * static_cast<float>(frame)});
      if (frame % 20 == 0)
        for (AudioSource* s : shots) s->Play();
    });
    // Long enough for the hook to restart the beeps 30 times, so that path is warm too.
    for (int i = 0; i < 600; ++i) e.Step();  // warm: every array has reached its working size

    std::uint64_t allocs = 0, frames = 0;
    for (auto _ : state) {
      // A new scope for each step counts only what happens inside Step, not the benchmark's own
      // work around it.
      bench::AllocScope scope;
      e.Step();
      allocs += scope.Count();
      ++frames;
    }
    // Counted after the loop, since building these names may allocate; the figure is that of the
    // last frame only.
    int particles = 0;
    for (int i = 0; i < 20; ++i)
      particles += Find("Effect" + std::to_string(i))->GetBehaviour<ParticleSystem>()->ParticleCount();
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
    state.counters["budget_allocs_per_frame"] = 0;
    state.counters["particles"] = particles;
    state.counters["budget_ms"] = 1.0;  // of a 16.7 ms frame
  }
  std::error_code ec;
  // With an error code, a failed removal is ignored instead of throwing out of the benchmark.
  std::filesystem::remove_all(dir, ec);
}
// Times print in microseconds but the budget counter is in milliseconds, so its 1.0 is to be read
// as 1000 here.
BENCHMARK(BM_EffectsSteadyFrame)->Unit(benchmark::kMicrosecond);

static void BM_GenerateSoundSet(benchmark::State& state) {
  Log::SetStderrLevel(LogLevel::Warning);
  // MIDI notes 72, 76 and 79 are a rising C major triad; the chord below is the same triad an
  // octave lower.
  const Note tune[] = {{ClipGen::Midi(72), 0.12f}, {ClipGen::Midi(76), 0.12f}, {ClipGen::Midi(79), 0.3f}};
  const float chord[] = {ClipGen::Midi(60), ClipGen::Midi(64), ClipGen::Midi(67)};
  // Each iteration generates all four clips afresh and mixes them, so the 5 ms budget is for the
  // whole set.
  for (auto _ : state) {
    auto a = ClipGen::Sequence("win", Waveform::Triangle, tune);
    auto b = ClipGen::Chord("lose", Waveform::Saw, chord, 0.8f);
    auto c = ClipGen::Noise("hit", 0.15f, 0.8f, {0.001f, 0.05f, 0.3f, 0.05f}, 0.5f);
    auto d = ClipGen::Sweep("up", Waveform::Square, 300, 1200, 0.4f);
    const ClipGen::Layer layers[] = {{a}, {b, 0.1f}, {c}, {d, 0.2f}};
    benchmark::DoNotOptimize(ClipGen::Mix("all", layers));
  }
  state.counters["budget_ms"] = 5.0;
}
BENCHMARK(BM_GenerateSoundSet)->Unit(benchmark::kMillisecond);
