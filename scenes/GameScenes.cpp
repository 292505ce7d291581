// Scene registration. The main scene here is a stand-in until the race's scene data exists: a camera and a
// title object, enough for the frame loop, the save and the tools to run end to end.
#include "scenes/GameScenes.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"

namespace scenes {

namespace {
void BuildMain(engine::Scene& scene) {
  engine::SceneObject* cam = scene.CreateObject("PlayerCamera");
  cam->SetTag("MainCamera");
  cam->SetLocalPosition({0, 0, -10});
  scene.CreateObject("GameKernel");
}
}  // namespace

void RegisterAll(engine::Engine& engine) {
  auto& sm = engine.Scenes();
  if (!sm.IsRegistered("main")) sm.Register("main", BuildMain);
}

const char* StartScene() { return "main"; }

}  // namespace scenes
