// The OpenGL renderer as the platform sees it: a render device made over the platform's text rasteriser.
// Nothing here names OpenGL, so a platform can create it without the graphics headers.
#pragma once
#include <memory>

#include "engine/render/RenderDevice.h"

namespace engine::gl {

// `lookup` finds the OpenGL functions of the context current when the device is initialised.
std::unique_ptr<RenderDevice> MakeGlRenderDevice(TextRasterizer& text, DriverLookup lookup);

}  // namespace engine::gl
