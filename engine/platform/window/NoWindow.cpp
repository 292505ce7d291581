// The window of a build without SDL: none, said in one line.
#include "engine/platform/window/NoWindowBackend.h"

namespace engine {

std::unique_ptr<Backend> MakeWindowBackend(const WindowOptions&) {
  return window::MakeDecliningBackend("this build has no window support; run with --headless");
}

std::unique_ptr<TextRasterizer> MakeFontRasterizer() { return nullptr; }

}  // namespace engine
