// The windowed backend as the game starts it: the SDL platform drawing through the OpenGL renderer. This is
// the one place that puts a platform and a renderer together; another pairing would be chosen here.
#include "engine/platform/Backend.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/render/gl/GlRenderDevice.h"

namespace engine {

std::unique_ptr<Backend> MakeWindowBackend(const WindowOptions& options) {
  return sdl::MakeSdlBackend(options, [](TextRasterizer& text) { return gl::MakeGlRenderDevice(text); });
}

}  // namespace engine
