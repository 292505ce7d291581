// The game's window: the window module (libvelmora-window.so), opened the first time a window or a font is
// asked for, so that a headless run loads none of SDL, its mixer and font libraries or OpenGL. It is looked
// for next to the game (the build tree) and then in the install tree's library folder; a module that is
// missing, cannot be opened or comes from another build gives a backend that declines with one line saying
// so. An opened module stays for the life of the process.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "engine/log/Log.h"
#include "engine/render/TextRaster.h"
#include "engine/platform/window/NoWindowBackend.h"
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

std::string ExecutableDir() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  const std::string path(buf, static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

Module& Open() {
  static Module m;
  if (m.tried) return m;
  m.tried = true;
  const std::string dir = ExecutableDir();
  const std::string places[] = {dir + "/" + kModule, dir + "/" + VELMORA_WINDOW_MODULE_DIR + "/" + kModule};
  for (const std::string& path : places) {
    if (!Exists(path)) continue;
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      const char* e = dlerror();
      m.why = "the window module " + path + " cannot be opened (" + (e ? e : "no reason given") +
              "); run with --headless";
      return m;
    }
    auto stamp = reinterpret_cast<decltype(&VelmoraWindowModuleStamp)>(dlsym(h, "VelmoraWindowModuleStamp"));
    auto backend = reinterpret_cast<decltype(&VelmoraWindowModuleBackend)>(dlsym(h, "VelmoraWindowModuleBackend"));
    auto fonts = reinterpret_cast<decltype(&VelmoraWindowModuleFonts)>(dlsym(h, "VelmoraWindowModuleFonts"));
    if (!stamp || !backend || !fonts || stamp() != window::ModuleStamp()) {
      dlclose(h);
      m.why = "the window module " + path + " belongs to another build of the game; reinstall it, or run with --headless";
      return m;
    }
    m.backend = backend;
    m.fonts = fonts;
    return m;
  }
  m.why = std::string("the window module ") + kModule + " is missing (looked in " + dir + " and " + dir + "/" +
          VELMORA_WINDOW_MODULE_DIR + "); run with --headless";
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
