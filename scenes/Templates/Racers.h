// Scene pieces of the racers that live in the main scene itself rather than as templates.
#pragma once

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace scenes {

// "Player": the player's racer with its ball models, trails, bump colliders and surge effect.
engine::SceneObject* BuildPlayer(engine::Scene& scene);
// The finish line with its "ZhongDian" trigger, the "zhipian" celebration and the "Stop" trigger beyond.
engine::SceneObject* BuildFinish(engine::Scene& scene);

}  // namespace scenes
