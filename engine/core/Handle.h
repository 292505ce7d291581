// Liveness handles: a reference to a scene object or behaviour that reads as absent once the target is destroyed.
// Every scene object and behaviour owns a small shared life token; a handle keeps the token, never the target.
#pragma once
#include <cstddef>
#include <memory>

namespace engine {

namespace detail {
struct Life {
  bool alive = true;
};
// A new life token. Tokens are drawn from one dense pool rather than scattered over the heap: the frame loop
// and the game check thousands of handles a frame, and packed tokens stay in the cache.
std::shared_ptr<Life> NewLife();
}  // namespace detail

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* p) : ptr_(p) {
    if (p) life_ = p->LifeToken();
  }
  template <class U>
  Handle(const Handle<U>& o) : ptr_(o.RawUnchecked()), life_(o.LifeUnchecked()) {}

  T* Get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool Alive() const { return Get() != nullptr; }
  void Reset() { ptr_ = nullptr; life_.reset(); }

  // Two handles are equal when they name the same live target, or when both read as absent.
  template <class U>
  bool operator==(const Handle<U>& o) const {
    return static_cast<const void*>(Get()) == static_cast<const void*>(o.Get());
  }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* p) const { return Get() == p; }

  T* RawUnchecked() const { return ptr_; }
  const std::shared_ptr<detail::Life>& LifeUnchecked() const { return life_; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<detail::Life> life_;
};

}  // namespace engine
