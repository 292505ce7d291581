// Scene registration. The main scene here is a stand-in until the race's scene data exists: the tube, a ball
// and the title, enough for the frame loop, the window, the save and the tools to run end to end.
#include "scenes/GameScenes.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshGen.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

namespace scenes {

namespace {

using namespace engine;

// Rolls the ball forward and back so the stand-in scene is not a still picture.
class Idle : public Behaviour {
 public:
  void Update() override {
    t_ += Time::DeltaTime();
    Object()->SetPosition({std::sin(t_ * 1.3f) * 8.f, -27.f + 0.04f * std::sin(t_ * 1.3f) * std::sin(t_ * 1.3f) * 64.f, 25.f});
  }

 private:
  float t_ = 0;
};

Text* Label(SceneObject* canvas, const char* name, const char* text, Vec2 pos, int size, Color c) {
  SceneObject* o = canvas->AddChild(name);
  auto* r = o->AddBehaviour<UIRect>();
  r->SetSizeDelta({700, 140});
  r->SetAnchoredPosition(pos);
  auto* t = o->AddBehaviour<Text>(text);
  t->fontSize = size;
  t->alignment = TextAlignment::MiddleCenter;
  t->color = c;
  return t;
}

void BuildMain(Scene& scene) {
  auto& rs = RenderWorld::Get().Settings();
  rs.fog = true;
  rs.fogColor = Color::RGB8(255, 214, 236);
  rs.fogStartDistance = 40;
  rs.fogEndDistance = 220;
  rs.ambientColor = Color(0.55f, 0.55f, 0.6f);

  SceneObject* cam = scene.CreateObject("PlayerCamera");
  cam->SetTag("MainCamera");
  cam->SetPosition({0, -17, -6});
  cam->SetEulerAngles({8, 0, 0});
  auto* c = cam->AddBehaviour<Camera>();
  c->SetBackgroundColor(rs.fogColor);
  c->SetFieldOfView(65);

  SceneObject* light = scene.CreateObject("Light");
  light->SetEulerAngles({40, -30, 0});
  light->AddBehaviour<Light>(Color::White(), 0.8f);

  SceneObject* tunnel = scene.CreateObject("Tunnle");
  const Color bands[] = {Color::RGB8(255, 120, 170), Color::RGB8(255, 170, 200)};
  for (int i = 0; i < 8; ++i) {
    SceneObject* seg = tunnel->AddChild("guan");
    seg->SetLocalPosition({0, 0, static_cast<float>(i) * 30.f - 20.f});
    seg->AddBehaviour<MeshRenderer>(MeshGen::SharedTube(30.f, 30.f, 40),
                                    std::make_shared<Material>("guan", bands[i % 2]));
  }

  SceneObject* ball = scene.CreateObject("Player");
  auto ballMat = std::make_shared<Material>("ball", Color::RGB8(60, 130, 255));
  ball->AddBehaviour<MeshRenderer>(MeshGen::SharedSphere(2.f), ballMat);
  auto* trail = ball->AddBehaviour<TrailRenderer>();
  trail->time = 0.6f;
  trail->startWidth = 2.f;
  trail->endWidth = 0.f;
  trail->colorGradient = Gradient::Between(Color::RGB8(120, 180, 255), Color::RGB8(120, 180, 255, 0));
  ball->AddBehaviour<Idle>();

  SceneObject* canvas = scene.CreateObject("Canvas");
  canvas->AddBehaviour<UIRect>();
  canvas->AddBehaviour<Canvas>();
  canvas->AddBehaviour<CanvasScaler>();
  Label(canvas, "Title", "Velmora Racer", {0, 420}, 84, Color::White());
  Label(canvas, "Subtitle", "the race is being built", {0, 320}, 40, Color::RGB8(90, 60, 120));
  scene.CreateObject("GameKernel");
}

}  // namespace

void RegisterAll(engine::Engine& engine) {
  auto& sm = engine.Scenes();
  if (!sm.IsRegistered("main")) sm.Register("main", BuildMain);
}

const char* StartScene() { return "main"; }

}  // namespace scenes
