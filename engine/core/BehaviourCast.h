// Checked downcasts of behaviours, remembered per dynamic type. A dynamic_cast answers "is this a T" by walking
// the class graph and comparing type names; the answer depends on the object's dynamic type alone, so the
// lookups that run every frame (behaviour by type, the interface layout) ask it once per type and thread.
#pragma once
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine::detail {

template <class T, class B>
T* BehaviourCast(B* b) {
  if constexpr (!std::is_base_of_v<B, T>) {
    return dynamic_cast<T*>(b);  // a side interface: no fixed static path to it
  } else {
    if (!b) return nullptr;
    struct Entry {
      const std::type_info* type;
      bool is;
    };
    static thread_local Entry cache[64];
    const std::type_info* t = &typeid(*b);
    // Spread by a multiplicative hash: type records lie close together, and a pair of types met in turn that
    // shared a place would keep asking again.
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(t)) * 0x9E3779B97F4A7C15ull;
    Entry& e = cache[bits >> 58];
    if (e.type != t) e = {t, dynamic_cast<T*>(b) != nullptr};  // a miss (or a collision) asks once more
    return e.is ? static_cast<T*>(b) : nullptr;
  }
}

}  // namespace engine::detail
