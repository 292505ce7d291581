// What the window module exports and the game looks up in it, by these C names. The module resolves the
// engine from the game that opens it (the game exports its symbols), so both must come from the same build
// tree: the stamp (VELMORA_WINDOW_STAMP, set by the build for both) and the sizes of what crosses over say so.
#pragma once
#include <string>

#include "engine/platform/Backend.h"

extern "C" {
// The build the module belongs to.
const char* VelmoraWindowModuleStamp();
// A new backend (the caller owns it), or a new font rasteriser (null when no font opens).
engine::Backend* VelmoraWindowModuleBackend(const engine::WindowOptions* options);
engine::TextRasterizer* VelmoraWindowModuleFonts();
}

namespace engine::window {

inline std::string ModuleStamp() {
  return std::string(VELMORA_WINDOW_STAMP) + "/" + std::to_string(sizeof(WindowOptions)) + "/" +
         std::to_string(sizeof(Backend));
}

}  // namespace engine::window
