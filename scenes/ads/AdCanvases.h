// The simulated ad canvases of the desktop binding, as packaged templates: the top and bottom banners, each
// with a direct child "Button" that closes it, and the self-promotion, video and page ads, full-screen, each
// ended by "/Panel/ButtonBonus". Their art is generated here.
#pragma once

namespace engine {
class Resources;
}

namespace scenes {

// Registers "StandAloneBannerTopCanvas", "StandAloneBannerBottomCanvas", "StandAloneSelfAdCanvas",
// "StandAloneVideoAdCanvas" and "StandAlonePageAdCanvas".
void RegisterAdCanvases(engine::Resources& res);

}  // namespace scenes
