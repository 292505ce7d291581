// The game's scenes and packaged resources, registered with an engine at start-up.
#pragma once
#include <string>

namespace engine {
class Engine;
}

namespace scenes {

// Registers every scene builder and packaged resource of the game.
void RegisterAll(engine::Engine& engine);
// The scene a fresh start loads first.
const char* StartScene();

}  // namespace scenes
