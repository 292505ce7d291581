// The game's scenes and packaged resources, registered with an engine at start-up.
#pragma once
#include <string>

namespace engine {
class Engine;
}

namespace scenes {

// The interface scenes' layers (loading, main, POPUP1 to POPUP9, SELFAD) start here among the user layers.
inline constexpr int kFirstInterfaceLayer = 16;

// Registers every scene builder and packaged resource of the game, and names the layers.
void RegisterAll(engine::Engine& engine);
// Names the project's layers: the obstacles' and the interface scenes'.
void RegisterLayerTable();
// The scene a fresh start loads first.
const char* StartScene();

}  // namespace scenes
