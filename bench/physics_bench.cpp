// One physics step on a course-sized field: 300 static trigger pieces and 16 racers (a capsule and three
// bump boxes each, one body per racer) that move every step and are swept over the distance they travel.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench/AllocCounter.h"
#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace engine;

constexpr int kPieces = 300;
constexpr int kRacers = 16;
constexpr float kCourseLength = 3000.f;

struct Field {
  std::unique_ptr<Engine> engine;
  std::vector<SceneObject*> racers;
  std::vector<float> speeds;

  Field() {
    EngineConfig c;
    c.dataDir = (std::filesystem::temp_directory_path() / "velmora-bench-physics").string();
    std::filesystem::create_directories(c.dataDir);
    c.openStore = false;
    c.logToFile = false;
    c.seeded = true;
    c.seed = 7;
    engine = std::make_unique<Engine>(c);
    std::string err;
    engine->Start(err);
    engine->Scenes().Register("bench", [](Scene&) {});
    engine->Scenes().Load("bench");
    RandomSource& rng = engine->Rng();
    // Pieces stand on the tube's wall (radius 5 about the z axis) along the course.
    for (int i = 0; i < kPieces; ++i) {
      SceneObject* p = SceneObject::Create("Piece");
      p->SetTag("ZA");
      float z = 20.f + i * (kCourseLength / kPieces);
      p->SetPosition({0, 0, z});
      p->SetEulerAngles({0, 0, rng.Range(0.f, 360.f)});
      p->AddBehaviour<BoxCollider>(Vec3{3, 2, 1}, Vec3{0, -4, 0});
    }
    for (int r = 0; r < kRacers; ++r) {
      SceneObject* racer = SceneObject::Create("Racer");
      racer->SetTag("GameA");
      racer->SetPosition({0, 0, 5.f + r * 3.f});
      racer->SetEulerAngles({0, 0, rng.Range(0.f, 360.f)});
      racer->AddBehaviour<PhysicsBody>();
      racer->AddBehaviour<CapsuleCollider>(0.5f, 1.f, 2, Vec3{0, -4.4f, 0});
      const char* names[] = {"Left", "Right", "down"};
      const Vec3 offsets[] = {{-0.6f, -4.4f, 0}, {0.6f, -4.4f, 0}, {0, -4.4f, -0.6f}};
      for (int k = 0; k < 3; ++k) {
        SceneObject* bump = racer->AddChild(names[k]);
        bump->SetTag("A");
        bump->SetLocalPosition(offsets[k]);
        bump->AddBehaviour<BoxCollider>(Vec3{0.3f, 0.6f, 0.6f});
      }
      racers.push_back(racer);
      speeds.push_back(1.2f + 0.05f * r);
    }
  }

  // Racers run up and down the course (no teleports, which would sweep the whole course) and turn a little.
  void MoveRacers() {
    for (size_t i = 0; i < racers.size(); ++i) {
      SceneObject* r = racers[i];
      Vec3 p = r->Position();
      if (p.z + speeds[i] > kCourseLength || p.z + speeds[i] < 0) speeds[i] = -speeds[i];
      r->SetPosition({p.x, p.y, p.z + speeds[i]});
      r->Rotate(Vec3{0, 0, 1}, 0.7f, Space::World);
    }
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  Field field;
  PhysicsWorld& world = field.engine->GetSystem<PhysicsWorld>();
  for (int i = 0; i < 50; ++i) {  // warm the caches and pair lists
    field.MoveRacers();
    world.FixedStep();
  }
  double seconds = 0;
  std::uint64_t steps = 0, allocs = 0;
  std::size_t sweeps = 0;
  for (auto _ : state) {
    field.MoveRacers();
    bench::AllocScope scope;
    auto t0 = std::chrono::steady_clock::now();
    world.FixedStep();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    allocs += scope.Count();
    sweeps += world.SweepsLastStep();
    ++steps;
  }
  double ms = steps ? seconds * 1e3 / static_cast<double>(steps) : 0;
  state.counters["ms_per_step"] = ms;
  state.counters["budget_ms"] = 0.2;
  state.counters["colliders"] = static_cast<double>(world.ColliderCount());
  state.counters["sweeps_per_step"] = steps ? static_cast<double>(sweeps) / static_cast<double>(steps) : 0;
  state.counters["allocs_per_step"] = steps ? static_cast<double>(allocs) / static_cast<double>(steps) : 0;
}
BENCHMARK(BM_PhysicsStep);

}  // namespace

namespace {

// One frame's look-ahead rays: every racer casts 200 units ahead along the course, as the AI racers do.
void BM_PhysicsLookAheadRays(benchmark::State& state) {
  Field field;
  PhysicsWorld& world = field.engine->GetSystem<PhysicsWorld>();
  for (int i = 0; i < 50; ++i) {
    field.MoveRacers();
    world.FixedStep();
  }
  double seconds = 0;
  std::uint64_t frames = 0, hits = 0, allocs = 0;
  for (auto _ : state) {
    field.MoveRacers();
    bench::AllocScope scope;
    auto t0 = std::chrono::steady_clock::now();
    for (SceneObject* r : field.racers) {
      RaycastHit hit;
      if (world.Raycast(r->Position() + Vec3{0, -4.4f, 1}, {0, 0, 1}, hit, 200.f, Layers::kEverything)) ++hits;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    allocs += scope.Count();
    ++frames;
  }
  state.counters["ms_per_frame"] = frames ? seconds * 1e3 / static_cast<double>(frames) : 0;
  state.counters["budget_ms"] = 0.3;
  state.counters["hits_per_frame"] = frames ? static_cast<double>(hits) / static_cast<double>(frames) : 0;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_PhysicsLookAheadRays);

}  // namespace
