// The pool the life tokens of scene objects and behaviours come from: fixed-size blocks carved from large
// slabs, handed out again once freed, so the tokens of a scene lie close together in memory.
#include "engine/core/Handle.h"

#include <mutex>
#include <new>
#include <vector>

namespace engine::detail {

namespace {

// Blocks of one size, from slabs that live as long as the program (a scene's worth of tokens is small).
class BlockPool {
 public:
  explicit BlockPool(std::size_t size) : size_((size + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                                               alignof(std::max_align_t)) {}
  void* Take() {
    std::lock_guard lock(mutex_);
    if (!free_) Grow();
    Free* f = free_;
    free_ = f->next;
    return f;
  }
  void Give(void* p) {
    std::lock_guard lock(mutex_);
    auto* f = static_cast<Free*>(p);
    f->next = free_;
    free_ = f;
  }

 private:
  struct Free {
    Free* next;
  };
  static constexpr std::size_t kPerSlab = 4096;
  void Grow() {
    auto* slab = static_cast<char*>(::operator new(size_ * kPerSlab));
    slabs_.push_back(slab);
    // Linked so that the first block comes out first: tokens made one after another sit side by side.
    for (std::size_t i = kPerSlab; i-- > 0;) {
      auto* f = reinterpret_cast<Free*>(slab + i * size_);
      f->next = free_;
      free_ = f;
    }
  }
  std::size_t size_;
  std::mutex mutex_;
  Free* free_ = nullptr;
  std::vector<char*> slabs_;
};

template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) {}
  static BlockPool& Pool() {
    static BlockPool* pool = new BlockPool(sizeof(T));  // never destroyed: tokens may outlive static teardown
    return *pool;
  }
  T* allocate(std::size_t n) {
    if (n != 1) return static_cast<T*>(::operator new(n * sizeof(T)));
    return static_cast<T*>(Pool().Take());
  }
  void deallocate(T* p, std::size_t n) {
    if (n != 1) {
      ::operator delete(p);
      return;
    }
    Pool().Give(p);
  }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const { return true; }
};

}  // namespace

std::shared_ptr<Life> NewLife() { return std::allocate_shared<Life>(PoolAllocator<Life>{}); }

}  // namespace engine::detail
