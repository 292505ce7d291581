// Booting the game on a started engine: what the app, the benchmarks and the tests all do before the first
// frame, so that each runs the game as it ships.
#pragma once
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace scenes {

struct BootOptions {
  // The desktop's ad binding by name ("standalone", "empty"); none keeps the binding in place (a test's own).
  std::optional<std::string> ads = "standalone";
  // "auto" keeps the language that start-up selects from the locale; "en", "cn" or "tw" override it.
  std::string lang = "auto";
  // The scene loaded first (empty: StartScene()); with loadScene off, nothing is loaded yet.
  std::string scene;
  bool loadScene = true;
};

// For the game's tests: the ad binding left as the test set it, and `scene` loaded (none: nothing loaded yet).
inline BootOptions ForTests(std::string scene = {}) {
  BootOptions o;
  o.ads.reset();
  o.loadScene = !scene.empty();
  o.scene = std::move(scene);
  return o;
}

// Registers every scene builder, template and packaged resource of the game (the language table and the ad
// canvases included), binds the ads and the language, and loads the first scene. False with a one-line
// reason when the language or the scene is unknown.
bool Boot(engine::Engine& engine, const BootOptions& options, std::string& error);

}  // namespace scenes
