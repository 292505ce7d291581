// The layer table and the include scan. A file belongs to the layer with the longest folder prefix that
// holds it; so does an included path. Includes of paths outside every layer are not the check's business.
#include "tests/layers/LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <regex>

namespace layercheck {

namespace {

struct Layer {
  const char* name;
  const char* folder;
  std::vector<std::string> mayInclude;  // besides itself
  bool thirdParty;                      // may include the third-party libraries' headers
};

// Dependencies point down: app -> scenes -> game -> framework -> engine. Inside engine/ the SDL platform and
// the OpenGL renderer depend on the engine and not on each other; only the window backend puts them together.
// Tests include the layer they test (game tests also the scene data they run on) and the support library.
const std::vector<Layer>& Layers() {
  static const std::vector<Layer> layers = {
      {"engine", "engine/", {}, true},
      {"engine/platform/sdl", "engine/platform/sdl/", {"engine"}, true},
      {"engine/render/gl", "engine/render/gl/", {"engine"}, true},
      {"engine/platform/window", "engine/platform/window/", {"engine", "engine/platform/sdl", "engine/render/gl"}, true},
      {"framework", "framework/", {"engine"}, false},
      {"game", "game/", {"framework", "engine"}, false},
      {"scenes", "scenes/", {"game", "framework", "engine"}, false},
      {"app", "app/", {"scenes", "game", "framework", "engine"}, false},
      {"bench", "bench/", {"app", "scenes", "game", "framework", "engine"}, false},
      // The support library may see SQLite: its failing file system and lock holder stand in for a full disk
      // and another program under the store.
      {"tests/support", "tests/support/", {"engine"}, true},
      {"tests/engine", "tests/engine/", {"tests/support", "engine"}, false},
      {"tests/framework", "tests/framework/", {"tests/support", "framework", "engine"}, false},
      {"tests/game", "tests/game/", {"tests/support", "scenes", "game", "framework", "engine"}, false},
      {"tests/scenes", "tests/scenes/", {"tests/support", "scenes", "game", "framework", "engine"}, false},
      {"tests/app", "tests/app/", {"tests/support", "app", "scenes", "game", "framework", "engine"}, false},
      {"tests/window", "tests/window/",
       {"tests/support", "engine", "engine/platform/sdl", "engine/render/gl", "engine/platform/window"}, true},
      // The command line's target and the save loader's (which boots the game) reach up to the app.
      {"tests/fuzz", "tests/fuzz/", {"app", "scenes", "game", "framework", "engine"}, false},
      {"tests/layers", "tests/layers/", {"tests/support"}, false},
  };
  return layers;
}

const Layer* LayerOf(const std::string& path) {
  const Layer* best = nullptr;
  for (const Layer& l : Layers()) {
    std::string folder = l.folder;
    if (path.compare(0, folder.size(), folder) == 0 && (!best || folder.size() > std::string(best->folder).size()))
      best = &l;
  }
  return best;
}

// The headers of the libraries only the engine may see, by path prefix.
bool IsThirdParty(const std::string& include) {
  static const char* prefixes[] = {"SDL2/",   "SDL.h",    "SDL_",     "GL/",         "GLES",
                                   "KHR/",    "bullet/",  "btBullet", "BulletCollision/", "LinearMath/",
                                   "sqlite3", "curl/",    "stb_",     "stb/",        "tinyxml2"};
  for (const char* p : prefixes)
    if (include.compare(0, std::char_traits<char>::length(p), p) == 0) return true;
  return false;
}

bool IsSource(const std::filesystem::path& p) {
  static const char* exts[] = {".h", ".hpp", ".cpp", ".cc", ".c", ".inl"};
  const std::string e = p.extension().string();
  return std::any_of(std::begin(exts), std::end(exts), [&](const char* x) { return e == x; });
}

void CheckFile(const std::filesystem::path& file, const std::string& rel, const Layer& own, Report& report) {
  static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::ifstream in(file);
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    std::smatch m;
    if (!std::regex_search(text, m, includeLine)) continue;
    const std::string inc = m[2];
    if (IsThirdParty(inc)) {
      if (!own.thirdParty)
        report.violations.push_back({rel, number, inc,
                                     "includes the third-party header <" + inc + ">, which only the engine may see"});
      continue;
    }
    if (m[1] != "\"") continue;
    const Layer* target = LayerOf(inc);
    if (!target || target == &own) continue;
    if (std::find(own.mayInclude.begin(), own.mayInclude.end(), target->name) != own.mayInclude.end()) continue;
    report.violations.push_back(
        {rel, number, inc, "includes \"" + inc + "\" of " + target->name + ", which " + own.name + " may not depend on"});
  }
}

}  // namespace

Report CheckTree(const std::filesystem::path& root) {
  Report report;
  std::vector<std::pair<std::string, std::filesystem::path>> files;
  for (const char* top : {"engine", "framework", "game", "scenes", "app", "bench", "tests"}) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root / top, ec)) continue;
    for (auto it = std::filesystem::recursive_directory_iterator(root / top, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->is_regular_file() && IsSource(it->path()))
        files.emplace_back(std::filesystem::relative(it->path(), root).generic_string(), it->path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& [rel, path] : files) {
    const Layer* own = LayerOf(rel);
    if (!own) continue;
    ++report.filesRead;
    CheckFile(path, rel, *own, report);
  }
  return report;
}

std::string Describe(const Violation& v) { return v.file + ":" + std::to_string(v.line) + ": " + v.reason; }

}  // namespace layercheck
