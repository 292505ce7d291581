// --dump-scene: every loaded scene's object tree as indented text.
#pragma once
#include <string>

namespace engine {
class Engine;
}

namespace app {
std::string DumpScenes(engine::Engine& engine);
}
