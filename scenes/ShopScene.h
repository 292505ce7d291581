// The shop scene: until the shop itself is built, a panel that says so and a control back to the menu.
#pragma once

namespace engine {
class Engine;
}

namespace scenes {

inline constexpr const char* kShopBackControl = "Canvas/Back";
void RegisterShopScene(engine::Engine& engine);

}  // namespace scenes
