// The layer name table, with the engine's built-in names in the low layers.
#include "engine/core/Layers.h"

#include <array>

namespace engine {

// Keeps one name per layer in a table built on first use. Name and SetName index it after a range
// check, and FromName scans it upwards, so a name given to two layers yields the lower one.
static std::array<std::string, Layers::kCount>& Table() {
  static std::array<std::string, Layers::kCount> t = [] {
    std::array<std::string, Layers::kCount> a;
    a[0] = "Default";
    a[1] = "TransparentFX";
    a[2] = "Ignore Raycast";
    a[4] = "Water";
    a[5] = "UI";
    return a;
  }();
  return t;
}

const std::string& Layers::Name(int layer) {
  static const std::string empty;
  if (layer < 0 || layer >= kCount) return empty;
  return Table()[static_cast<size_t>(layer)];
}

int Layers::FromName(std::string_view name) {
  // Unnamed layers hold an empty string, so without this test an empty query would match one of
  // them.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (Table()[static_cast<size_t>(i)] == name) return i;
  return -1;
}

void Layers::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) Table()[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace engine
