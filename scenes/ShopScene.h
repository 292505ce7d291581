// The shop scene "shop": the 24 skins as the racers' own balls, each with its button, price tag, tier
// marker and selected frame, the balance, and the back control to the menu.
#pragma once
#include <string>

namespace engine {
class Engine;
}

namespace scenes {

inline constexpr const char* kShopBackControl = "Canvas/Back";
// The button of skin i.
inline std::string ShopSkinControl(int skin) { return "Canvas/Grid/Skin" + std::to_string(skin); }
void RegisterShopScene(engine::Engine& engine);

}  // namespace scenes
