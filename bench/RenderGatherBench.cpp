// The render world's per-frame gathering over a race-sized scene: a chain of tube segments, a few hundred
// obstacles on the wall, racers, and the main, interface and pop-up cameras. It must allocate nothing once the
// lists have grown to the scene, and stay well inside a frame.
#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"
#include "engine/Engine.h"
#include "engine/render/MeshGen.h"
#include "engine/render/RenderWorld.h"

namespace {

using namespace engine;

void BuildRaceScene(Scene& s) {
  auto tube = std::make_shared<Material>("tube", Color::RGB8(90, 170, 255));
  auto wall = std::make_shared<Material>("obstacle", Color::RGB8(255, 120, 60));
  auto glass = std::make_shared<Material>("glass", Color(1, 1, 1, 0.4f), true);
  auto ball = std::make_shared<Material>("ball", Color::RGB8(250, 220, 40));
  SceneObject* rig = s.CreateObject("PlayerCamera");
  rig->SetTag("MainCamera");
  rig->SetPosition({0, -20, -80});
  rig->AddBehaviour<Camera>()->SetCullingMask(Layers::Mask(0));
  for (int i = 0; i < 2; ++i) {
    SceneObject* c = s.CreateObject(i == 0 ? "UICamera" : "PopupCamera");
    Camera* cam = c->AddBehaviour<Camera>();
    cam->SetOrthographic(true);
    cam->SetDepth(static_cast<float>(i + 1));
    cam->SetCullingMask(Layers::Mask(5 + i));
  }
  for (int i = 0; i < 4; ++i) {
    SceneObject* seg = s.CreateObject("guan");
    seg->SetPosition({0, 0, static_cast<float>(i * 1180 - 300)});
    seg->AddBehaviour<MeshRenderer>(MeshGen::SharedTube(30, 1180, 32), tube);
  }
  for (int i = 0; i < 300; ++i) {
    SceneObject* o = s.CreateObject("ZA");
    o->SetPosition({0, 0, static_cast<float>(i * 20)});
    o->RotateAround({}, Vec3::Forward(), static_cast<float>((i * 37) % 360));
    o->AddBehaviour<MeshRenderer>(MeshGen::SharedRingSector(30, 3, -20, 20, 4), i % 5 == 0 ? glass : wall);
  }
  for (int i = 0; i < 16; ++i) {
    SceneObject* r = s.CreateObject("Racer");
    r->SetPosition({0, -28, static_cast<float>(i * 3)});
    r->AddBehaviour<MeshRenderer>(MeshGen::SharedSphere(1.5f), ball);
  }
  for (int i = 0; i < 40; ++i) {
    SceneObject* ui = s.CreateObject("Label");
    ui->SetLayer(5);
    ui->AddBehaviour<MeshRenderer>(MeshGen::SharedQuad(1, 1), glass);
  }
}

void BM_RenderGatherRaceScene(benchmark::State& state) {
  EngineConfig cfg;
  cfg.openStore = false;
  cfg.logToFile = false;
  Engine engine(cfg);
  std::string err;
  engine.Start(err);
  engine.Scenes().Register("race", BuildRaceScene);
  engine.Scenes().Load("race");
  for (int i = 0; i < 3; ++i) engine.Step();
  RenderWorld& world = RenderWorld::Get();
  Camera* main = Camera::Main();
  world.Gather();  // the first gather makes the cameras' lists, as the first frame of a race does
  std::uint64_t allocs = 0;
  int frame = 0;
  for (auto _ : state) {
    // Move the camera down the course as a race does, so culling changes what is drawn.
    main->Object()->SetPosition({0, -20, -80 + static_cast<float>(frame++ % 2000) * 3});
    bench::AllocScope scope;
    world.Gather();
    allocs += scope.Count();
    benchmark::DoNotOptimize(main->DrawItems().data());
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
  state.counters["budget_allocs"] = 0;
  main->Object()->SetPosition({0, -20, 1000});
  world.Gather();
  state.counters["draws_at_z1000"] = static_cast<double>(main->DrawItems().size());
  state.counters["budget_ms"] = 1.0;
}
BENCHMARK(BM_RenderGatherRaceScene)->Unit(benchmark::kMicrosecond);

}  // namespace
