// The results panel and the level-up dialog of the main scene: the result banners (English and Chinese art,
// four variants of the lose banner), the five results rows and the player's separate row, the reward
// buttons after a finish and after a crash, and the level-up panel with its two reward buttons. Building
// them fills the race controller's results fields and binds the buttons.
#pragma once

class GameKernel;
namespace engine {
class SceneObject;
}

namespace scenes {

// Paths of the reward controls, for tests and the autopilot.
inline constexpr const char* kResultsPanel = "Canvas/GameEnd";
inline constexpr const char* kCollectWinControl = "Canvas/GameEnd/ItemWin/One";
inline constexpr const char* kTripleWinControl = "Canvas/GameEnd/ItemWin/Three";
inline constexpr const char* kCollectLoseControl = "Canvas/GameEnd/ItemLose/One";
inline constexpr const char* kTripleLoseControl = "Canvas/GameEnd/ItemLose/Three";
inline constexpr const char* kLevelUpPanel = "Canvas/LevelUp";
inline constexpr const char* kLevelUpOneControl = "Canvas/LevelUp/One";
inline constexpr const char* kLevelUpThreeControl = "Canvas/LevelUp/Three";

void BuildResults(engine::SceneObject* canvas, GameKernel& k);
void BuildLevelUp(engine::SceneObject* canvas, GameKernel& k);

}  // namespace scenes
