// The SDL platform backend: the window, its events and the audio device, over SDL2, SDL2_mixer and SDL2_ttf.
// It creates an OpenGL 3.3 core context for the render device that `makeRenderer` gives it, which draws every
// frame; no SDL type shows here.
#pragma once
#include <memory>

#include "engine/platform/Backend.h"
#include "engine/render/RenderDevice.h"

namespace engine::sdl {

std::unique_ptr<Backend> MakeSdlBackend(const WindowOptions& options, RenderDeviceFactory makeRenderer);

}  // namespace engine::sdl
