// The windowed backend: the SDL platform drawing through the OpenGL renderer. Another pairing would be chosen
// here.
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/platform/sdl/TtfRasterizer.h"
#include "engine/platform/window/WindowPairing.h"
#include "engine/render/gl/GlRenderDevice.h"

namespace engine::window {

std::unique_ptr<Backend> MakeSdlGlBackend(const WindowOptions& options) {
  return sdl::MakeSdlBackend(options, [](TextRasterizer& text, DriverLookup lookup) { return gl::MakeGlRenderDevice(text, lookup); });
}

std::unique_ptr<TextRasterizer> MakeTtfRasterizer() {
  auto t = std::make_unique<sdl::TtfRasterizer>();
  std::string why;
  if (!t->Open(sdl::DefaultFontPath(), sdl::DefaultLatinFontPath(), why)) return nullptr;
  return t;
}

}  // namespace engine::window
