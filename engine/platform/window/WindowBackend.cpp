// The windowed backend as the game starts it: the SDL platform drawing through the OpenGL renderer. This is
// the one place that puts a platform and a renderer together; another pairing would be chosen here.
#include "engine/platform/Backend.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/platform/sdl/TtfRasterizer.h"
#include "engine/render/gl/GlRenderDevice.h"

namespace engine {

std::unique_ptr<Backend> MakeWindowBackend(const WindowOptions& options) {
  return sdl::MakeSdlBackend(options, [](TextRasterizer& text) { return gl::MakeGlRenderDevice(text); });
}

std::unique_ptr<TextRasterizer> MakeFontRasterizer() {
  auto t = std::make_unique<sdl::TtfRasterizer>();
  std::string why;
  if (!t->Open(sdl::DefaultFontPath(), sdl::DefaultLatinFontPath(), why)) return nullptr;
  return t;
}

}  // namespace engine
