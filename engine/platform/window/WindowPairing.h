// The one place that puts a platform and a renderer together: the SDL platform drawing through the OpenGL
// renderer, and the SDL font rasteriser. The window module (WindowModule.cpp) hands these to the game, which
// opens the module only when a window is asked for; the window tests link them directly (WindowDirect.cpp).
#pragma once
#include <memory>

#include "engine/platform/Backend.h"

namespace engine::window {

std::unique_ptr<Backend> MakeSdlGlBackend(const WindowOptions& options);
// Null when no font opens.
std::unique_ptr<TextRasterizer> MakeTtfRasterizer();

}  // namespace engine::window
