// Numbers unique in the process, for objects that renderers cache by address: a new object made where a
// freed one lay gets a number of its own, so its cached copy is not mistaken for the old one's.
#pragma once
#include <atomic>
#include <cstdint>

namespace engine {

inline std::uint64_t NextProcessSerial() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
