// The layer check: reads every C++ file under the source tree's layer folders and reports each include that
// runs against the layers: a file including a layer it may not depend on (one above its own, or a sibling
// backend), and a file outside the engine's own targets including a third-party library's header (SDL,
// OpenGL, Bullet, SQLite, curl, stb, tinyxml2). The layers are the table in LayerCheck.cpp.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace layercheck {

struct Violation {
  std::string file;     // relative to the root, with forward slashes
  int line = 0;
  std::string include;  // as written, between its quotes or angle brackets
  std::string reason;
};

struct Report {
  int filesRead = 0;
  std::vector<Violation> violations;
};

Report CheckTree(const std::filesystem::path& root);
// "file:line: reason" for one violation.
std::string Describe(const Violation& v);

}  // namespace layercheck
