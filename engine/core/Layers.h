// Named layers 0-31 for scene objects; cameras and ray casts select layers by bit mask.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  static constexpr int kCount = 32;
  // The name of a layer, or "" when it has none.
  static const std::string& Name(int layer);
  // The layer with that name, or -1.
  static int FromName(std::string_view name);
  static void SetName(int layer, std::string name);
  static std::uint32_t Mask(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }
  static constexpr std::uint32_t kEverything = 0xFFFFFFFFu;
};

}  // namespace engine
