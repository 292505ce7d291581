// The window module's entry points (libvelmora-window.so): SDL, SDL_mixer, SDL_ttf and OpenGL are loaded with
// it, when the game first asks for a window or a font, and never by a headless run.
#include "engine/platform/window/WindowModule.h"

#include "engine/platform/window/WindowPairing.h"
#include "engine/render/TextRaster.h"

extern "C" {

const char* VelmoraWindowModuleStamp() {
  static const std::string stamp = engine::window::ModuleStamp();
  return stamp.c_str();
}

engine::Backend* VelmoraWindowModuleBackend(const engine::WindowOptions* options) {
  return engine::window::MakeSdlGlBackend(*options).release();
}

engine::TextRasterizer* VelmoraWindowModuleFonts() { return engine::window::MakeTtfRasterizer().release(); }

}  // extern "C"
