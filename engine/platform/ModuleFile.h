// The game's own modules (the window, the web requests): shared libraries of this build, opened the first time
// they are needed and kept for the life of the process. Each is looked for next to the executable (the build
// tree), then in the install tree's library folder, and must carry the stamp of this build.
#pragma once
#include <string>

namespace engine {

struct ModuleFile {
  void* handle = nullptr;  // null when it could not be opened
  std::string why;         // then the one line that says why
};

// `file` the library's name, `installDir` the library folder relative to the executable's, `what` how messages
// name it ("the window module"), `hint` what they end with (may be empty); `stampSymbol` names a function of the
// module returning its build's stamp, which must equal `stamp`.
ModuleFile OpenModuleFile(const std::string& file, const std::string& installDir, const std::string& what,
                          const std::string& hint, const char* stampSymbol, const std::string& stamp);

// A function of an opened module by its C name; null when it has none.
void* ModuleSymbol(const ModuleFile& m, const char* name);

}  // namespace engine
