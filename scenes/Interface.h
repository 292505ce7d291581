// The main scene's interface: the menu, the race HUD, the countdown, the revive dialog, the results panel,
// the level-up dialog and the hidden test panel, all under the screen-space canvas "Canvas". Building it
// fills the race controller's widget fields and binds the controls to its operations.
#pragma once

class GameKernel;
namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace scenes {

// Paths of the controls, for tests and the autopilot.
inline constexpr const char* kStartControl = "Canvas/main/Setup/Start";
inline constexpr const char* kShopControl = "Canvas/main/Setup/Shop";
inline constexpr const char* kLevelUpControl = "Canvas/main/Setup/LevelUp";
inline constexpr const char* kReviveControl = "Canvas/Resurrection/Continue";
inline constexpr const char* kDeclineControl = "Canvas/Resurrection/Back";

engine::SceneObject* BuildInterface(engine::Scene& scene, GameKernel& k);

}  // namespace scenes
