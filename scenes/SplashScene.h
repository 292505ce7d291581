// The splash scene, the game's first: the title over a soft background and a progress bar while "main"
// loads behind it; and the shared components that start-up keeps for the whole run ("KXShareComponents").
#pragma once

namespace engine {
class Engine;
class Resources;
class Scene;
class SceneObject;
}  // namespace engine

namespace scenes {

inline constexpr const char* kSplashScene = "splash";
// The splash's progress bar: the image whose fill amount shows the load.
inline constexpr const char* kSplashBar = "Canvas/Bar/Fill";

void RegisterSplashScene(engine::Engine& engine);
// "KXShareComponents": the frame-rate display (F3).
void RegisterShareComponents(engine::Resources& res);
// The framework's start-up behaviour, on an object of its own in a scene under construction.
void AddGlobalInit(engine::Scene& scene);
// The fitting components of a scene's screen-space canvas and of its cameras.
void FitCanvas(engine::SceneObject* canvas);
void FitCamera(engine::SceneObject* camera);

}  // namespace scenes
