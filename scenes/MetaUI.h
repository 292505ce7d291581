// The main screen's meta-game: the idle-income panel with its choice panel, the settings button and panel
// (sound, vibration, art switch), the bottom banner, and the Language behaviour that picks the English or
// the Chinese art of every element it names.
#pragma once

class GameKernel;
class MoneyTime;
class SetupCon;
namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace scenes {

// Paths of the controls, for tests and the autopilot.
inline constexpr const char* kIncomePanel = "Canvas/main/Setup/Income";
inline constexpr const char* kIncomeCollectControl = "Canvas/main/Setup/Income/Collect";
inline constexpr const char* kIncomeUpgradeControl = "Canvas/main/Setup/Income/Upgrade/DayMoney";
inline constexpr const char* kChoicePanel = "Canvas/main/Three";
inline constexpr const char* kChoiceOneControl = "Canvas/main/Three/One";
inline constexpr const char* kChoiceThreeControl = "Canvas/main/Three/Three";
inline constexpr const char* kChoiceBackControl = "Canvas/main/Three/Back";
inline constexpr const char* kSettingsControl = "Canvas/main/Settings";
inline constexpr const char* kSettingsPanel = "Canvas/main/set";
inline constexpr const char* kSoundControl = "Canvas/main/set/Sound";
inline constexpr const char* kVibrationControl = "Canvas/main/set/Vibration";
inline constexpr const char* kArtControl = "Canvas/main/set/Art";
inline constexpr const char* kSettingsCloseControl = "Canvas/main/set/Close";

// The income cards under the menu's sliding control group `setup`, and the choice panel under `main`.
MoneyTime* BuildIncome(engine::SceneObject* setup, engine::SceneObject* main);
// The settings button and panel under `main`, with the art switch and the bottom banner; the caller gives
// the returned behaviour the scene's music.
SetupCon* BuildSettings(engine::SceneObject* main);
// The Language behaviour on the canvas, its fields taken from the built interface.
void BuildLanguage(engine::SceneObject* canvas, GameKernel& k);

}  // namespace scenes
