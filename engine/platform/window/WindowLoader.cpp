// The game's window: the window module (libvelmora-window.so), opened the first time a window or a font is
// asked for, so that a headless run loads none of SDL, its mixer and font libraries or OpenGL. It is looked
// for next to the game (the build tree) and then in the install tree's library folder; a module that is
// missing, cannot be opened or comes from another build gives a backend that declines with one line saying
// so. An opened module stays for the life of the process.

#include <string>

#include "engine/log/Log.h"
#include "engine/render/TextRaster.h"
#include "engine/platform/window/NoWindowBackend.h"
#include "engine/platform/ModuleFile.h"
#include "engine/platform/window/WindowModule.h"

namespace engine {

namespace {

constexpr const char* kModule = "libvelmora-window.so";

struct Module {
  bool tried = false;
  std::string why;  // set when it could not be opened
  decltype(&VelmoraWindowModuleBackend) backend = nullptr;
  decltype(&VelmoraWindowModuleFonts) fonts = nullptr;
};

Module& Open() {
  static Module m;
  if (m.tried) return m;
  m.tried = true;
  ModuleFile file = OpenModuleFile(kModule, VELMORA_WINDOW_MODULE_DIR, "the window module", "; run with --headless",
                                   "VelmoraWindowModuleStamp", window::ModuleStamp());
  m.why = file.why;
  m.backend =
      reinterpret_cast<decltype(&VelmoraWindowModuleBackend)>(ModuleSymbol(file, "VelmoraWindowModuleBackend"));
  m.fonts = reinterpret_cast<decltype(&VelmoraWindowModuleFonts)>(ModuleSymbol(file, "VelmoraWindowModuleFonts"));
  if (file.handle && (!m.backend || !m.fonts)) {
    m.backend = nullptr;
    m.fonts = nullptr;
    m.why = std::string("the window module ") + kModule + " lacks the window or the fonts; run with --headless";
  }
  return m;
}

}  // namespace

std::unique_ptr<Backend> MakeWindowBackend(const WindowOptions& options) {
  Module& m = Open();
  if (!m.backend) return window::MakeDecliningBackend(m.why);
  return std::unique_ptr<Backend>(m.backend(&options));
}

std::unique_ptr<TextRasterizer> MakeFontRasterizer() {
  Module& m = Open();
  if (!m.fonts) {
    Log::Warning(m.why);
    return nullptr;
  }
  return std::unique_ptr<TextRasterizer>(m.fonts());
}

}  // namespace engine
