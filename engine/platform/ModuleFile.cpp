// Finding and opening the game's own modules: next to the executable, then in the install tree.
#include "engine/platform/ModuleFile.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace engine {

namespace {

// Builds two candidate paths from the running executable's folder, or from the current directory
// when /proc/self/exe cannot be read. The first candidate that exists settles the outcome: if it
// fails to load or its stamp differs, the search stops there with the reason in why. A handle is
// returned only after the stamp matches, and ModuleSymbol looks names up in it.
std::string ExecutableDir() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  // readlink writes no terminating zero, so the length must come from its return value.
  const std::string path(buf, static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

}  // namespace

ModuleFile OpenModuleFile(const std::string& file, const std::string& installDir, const std::string& what,
                          const std::string& hint, const char* stampSymbol, const std::string& stamp) {
  ModuleFile m;
  const std::string dir = ExecutableDir();
  const std::string places[] = {dir + "/" + file, dir + "/" + installDir + "/" + file};
  for (const std::string& path : places) {
    if (!Exists(path)) continue;
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      // Reading dlerror clears it, so one call serves both the test and the text.
      const char* e = dlerror();
      m.why = what + " " + path + " cannot be opened (" + (e ? e : "no reason given") + ")" + hint;
      return m;
    }
    using StampFn = const char* (*)();
    auto stampOf = reinterpret_cast<StampFn>(dlsym(h, stampSymbol));
    // A module without the stamp function is refused before the null pointer could be called.
    if (!stampOf || stamp != stampOf()) {
      dlclose(h);
      m.why = what + " " + path + " belongs to another build of the game" + hint;
      return m;
    }
    m.handle = h;
    return m;
  }
  m.why = what + " " + file + " is missing (looked in " + dir + " and " + dir + "/" + installDir + ")" + hint;
  return m;
}

void* ModuleSymbol(const ModuleFile& m, const char* name) { return m.handle ? dlsym(m.handle, name) : nullptr; }

}  // namespace engine
