// The window linked in: for the window tests, which drive the SDL platform and the OpenGL renderer in their
// own process without the module.
#include "engine/platform/window/WindowPairing.h"
#include "engine/render/TextRaster.h"

namespace engine {

std::unique_ptr<Backend> MakeWindowBackend(const WindowOptions& options) { return window::MakeSdlGlBackend(options); }

std::unique_ptr<TextRasterizer> MakeFontRasterizer() { return window::MakeTtfRasterizer(); }

}  // namespace engine
