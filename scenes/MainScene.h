// The builder of the scene "main".
#pragma once

namespace engine {
class Scene;
}

namespace scenes {

void BuildMain(engine::Scene& scene);

}  // namespace scenes
