// The pause card of the main scene: a dimmed screen with Resume and Quit to menu, bound to the race's pause.
#pragma once

namespace engine {
class SceneObject;
}

namespace scenes {

inline constexpr const char* kResumeControl = "Canvas/Pause/Resume";
inline constexpr const char* kQuitToMenuControl = "Canvas/Pause/QuitToMenu";

// Adds the card under the canvas and the pause behaviour to the race controller's object.
void BuildPauseCard(engine::SceneObject* canvas, engine::SceneObject* kernelObj);

}  // namespace scenes
