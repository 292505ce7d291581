// Scene registration: the splash, main and shop scenes, the layer table, and every template and packaged
// resource of the game.
#include "scenes/GameScenes.h"

#include <map>

#include "engine/Engine.h"
#include "engine/core/Layers.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "framework/core/GameLayerMaskType.h"
#include "game/startup/GameGlobalInit.h"
#include "scenes/Art/Art.h"
#include "scenes/MainScene.h"
#include "scenes/ShopScene.h"
#include "scenes/SplashScene.h"
#include "scenes/services/ServiceTemplates.h"
#include "scenes/Templates/Templates.h"

namespace scenes {

const AllTemplates& RegisterTemplates(engine::Resources& res) {
  // One registration per resources object: an engine restarted in the same process registers again.
  static std::map<const engine::Resources*, AllTemplates> done;
  auto it = done.find(&res);
  if (it != done.end() && res.LoadTemplate("Guan")) return it->second;
  AllTemplates all;
  all.obstacles = RegisterObstacles(res);
  all.tunnels = RegisterTunnels(res);
  all.racers = RegisterRacers(res);
  all.effects = RegisterEffects(res);
  RegisterSounds(res);
  // The progress bar's AI marker.
  res.AddTemplate("AINo", [](engine::SceneObject& root) {
    root.AddBehaviour<engine::UIRect>()->SetSizeDelta({28, 36});
    root.AddBehaviour<engine::Image>()->sprite = art::Get().markerAI;
  });
  // A page view's indicator dot: white, so that the view's own colours tint it.
  res.AddTemplate("KXIndicator", [](engine::SceneObject& root) {
    root.AddBehaviour<engine::UIRect>()->SetSizeDelta({20, 20});
    root.AddBehaviour<engine::Image>()->sprite = art::Get().disc;
  });
  return done[&res] = std::move(all);
}

void RegisterLayerTable() {
  engine::Layers::SetName(kObstacleLayer, "ZA");
  for (const auto& [member, name] : KXEnumTraits<GameLayerMaskType>::kEntries)
    engine::Layers::SetName(kFirstInterfaceLayer + static_cast<int>(member) - 1, std::string(name));
}

void RegisterAll(engine::Engine& engine) {
  RegisterLayerTable();
  GameGlobalInit::Install();
  RegisterShareComponents(engine.Res());
  RegisterTemplates(engine.Res());
  RegisterServiceTemplates(engine.Res());
  auto& sm = engine.Scenes();
  RegisterSplashScene(engine);
  if (!sm.IsRegistered("main")) sm.Register("main", BuildMain);
  RegisterShopScene(engine);
}

const char* StartScene() { return kSplashScene; }

}  // namespace scenes
