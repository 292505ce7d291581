// The main scene: the race controller "GameKernel" with its catalogue, the player's racer with the chase
// camera and the obstacle remover behind it, the tunnel's and obstacles' parents, the finish line, the menu
// previews of the sceneries and the interface. Every field reference of the behaviours is set here.
#include "scenes/MainScene.h"

#include <string>

#include "engine/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorCorrection.h"
#include "engine/render/Light.h"
#include "engine/render/MeshGen.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/audio/AudioSource.h"
#include "game/progression/GamePref.h"
#include "game/progression/SetupCon.h"
#include "game/progression/GameResources.h"
#include "game/race/GameKernel.h"
#include "game/racers/AQZA.h"
#include "game/racers/Dressing.h"
#include "game/racers/Player.h"
#include "scenes/Art/Art.h"
#include "scenes/Interface.h"
#include "scenes/SplashScene.h"
#include "scenes/Templates/Racers.h"
#include "scenes/Templates/Templates.h"

namespace scenes {

namespace {

using namespace engine;

// How far behind the racer the obstacle remover runs. It takes a whole obstacle at the first piece it meets,
// and the long ones (solid obstacles, strips) reach about 1100 beyond their first piece: any nearer and the
// rest of one would vanish in front of the player.
constexpr float kRemoverBehindRacer = 1250;

// The chase camera rides under the racer (its crash fade reads the racer on its parent); the remover
// trails it, a body of its own so the racer never feels what it sweeps away.
SceneObject* BuildCamera(SceneObject* player, Color background) {
  SceneObject* cam = player->AddChild("PlayerCamera");
  cam->SetTag("MainCamera");
  cam->SetPosition({0, 0, player->Position().z - 80});
  auto* c = cam->AddBehaviour<Camera>();
  c->SetFieldOfView(62);
  c->SetClipPlanes(0.5f, 1500);
  c->SetBackgroundColor(background);
  c->SetCullingMask(Layers::kEverything & ~Layers::Mask(5));
  cam->AddBehaviour<ColorCorrection>(1.f);
  cam->AddBehaviour<CameraFollow>()->Player = player;
  cam->AddBehaviour<CameraColor>();
  FitCamera(cam);  // a perspective camera: its view stays, as the fitting leaves those alone

  SceneObject* dead = cam->AddChild("ZADead");
  dead->SetTag("ZADead");
  dead->SetLocalPosition({0, 0, 80 - kRemoverBehindRacer});
  dead->AddBehaviour<PhysicsBody>();
  dead->AddBehaviour<BoxCollider>(Vec3{2 * art::kTubeRadius + 4, 2 * art::kTubeRadius + 4, 20});
  return cam;
}

// Menu previews: the chosen scenery's tube, a hair outside the race tube so the two never fight.
std::vector<SceneObject*> BuildPreviews(Scene& scene) {
  std::vector<SceneObject*> out;
  const auto& sceneries = art::Get().sceneries;
  for (size_t i = 0; i < sceneries.size(); ++i) {
    SceneObject* o = scene.CreateObject("Tunnles_On" + std::to_string(i));
    o->SetPosition({0, 0, -300});
    o->AddBehaviour<MeshRenderer>(MeshGen::SharedTube(art::kTubeRadius + 0.6f, 1800, 36, true, {6, 60}),
                                  sceneries[i].guan[0]);
    out.push_back(o);
  }
  return out;
}

}  // namespace

void BuildMain(Scene& scene) {
  Resources& res = Engine::Current()->Res();
  const AllTemplates& t = RegisterTemplates(res);
  const art::Art& a = art::Get();

  int scenery = GamePref::sInstance().TunnleNum();
  if (scenery < 0 || static_cast<size_t>(scenery) >= a.sceneries.size()) scenery = 0;
  Color fog = a.sceneries[static_cast<size_t>(scenery)].fog;
  auto& rs = RenderWorld::Get().Settings();
  rs.fog = true;
  rs.fogColor = fog;
  rs.fogStartDistance = 120;
  rs.fogEndDistance = 900;
  rs.ambientColor = Color(0.62f, 0.6f, 0.66f);

  SceneObject* light = scene.CreateObject("Light");
  light->SetEulerAngles({35, -20, 0});
  light->AddBehaviour<Light>(Color::White(), 0.75f);

  SceneObject* kernelObj = scene.CreateObject("GameKernel");
  auto* k = kernelObj->AddBehaviour<GameKernel>();
  kernelObj->AddBehaviour<GameResources>()->AddMoneyAnimation = t.effects.addMoney;
  auto* aq = kernelObj->AddBehaviour<AQZA>();
  aq->ZAPrefab = t.obstacles.za;
  aq->ZAColor = a.zaColor;

  scene.CreateObject("ZAPrefab");
  scene.CreateObject("Tunnle");

  SceneObject* player = BuildPlayer(scene);
  SceneObject* cam = BuildCamera(player, fog);
  player->GetBehaviour<Player>()->CameraP = cam;

  k->Player = player;
  k->ZAPrefab = t.obstacles.za;
  k->GTZA = t.obstacles.gtza;
  k->GTCT = t.obstacles.gtct;
  k->ZhongDian_gb = BuildFinish(scene);
  k->AI = t.racers.ai;
  k->Jiasu = t.racers.jiasu;
  k->Tunnles = t.tunnels.sceneries;
  k->Tunnles_On = BuildPreviews(scene);
  k->Level_sp = a.badges;
  k->AINo = res.LoadTemplate("AINo");

  SceneObject* canvas = BuildInterface(scene, *k);
  SceneObject* music = AddBackgroundMusic(scene, res);
  // The settings' sound switch starts and stops the scene's music.
  if (SceneObject* host = canvas->FindChild("main/SetupCon"))
    if (auto* sc = host->GetBehaviour<SetupCon>()) sc->BGMusic = {music->GetBehaviour<AudioSource>()};
  AddGlobalInit(scene);
}

}  // namespace scenes
