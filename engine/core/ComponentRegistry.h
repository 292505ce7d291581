// Component registries: a system's list of the components of one kind that it drives (the enabled audio
// sources, the cameras, the colliders...). The registry records itself in each component it holds, so a
// component destroyed while listed leaves its list directly: the engine hands it to that registry alone, and no
// system hears of every destroyed behaviour or has to ask what kind each one is. A component is in one
// registry at most.
#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

// What removal does to the others in the list.
enum class RegistryOrder {
  Kept,   // they close up in order (cameras in depth order, the first light the main one)
  Swap,   // the last one moves into the gap: removal costs the same whatever the length
  Holes,  // the place reads null until Compact(): for a list that is walked while its members may leave
};

namespace detail {
// The side of a registry that the engine sees: it takes back a listed component that is being destroyed.
class RegistryBase {
 public:
  virtual void DropDestroyed(Behaviour& b) = 0;
  // A component going without the engine (its object freed outside any engine): the place only, no hook.
  virtual void ForgetPlace(std::uint32_t slot) = 0;

 protected:
  ~RegistryBase() = default;
  static RegistryBase* ListOf(const Behaviour& b) { return b.registry_; }
  static void SetList(Behaviour& b, RegistryBase* list, std::uint32_t slot) {
    b.registry_ = list;
    b.registrySlot_ = slot;
  }
  static std::uint32_t SlotOf(const Behaviour& b) { return b.registrySlot_; }
};
}  // namespace detail

template <class T>
class ComponentRegistry final : public detail::RegistryBase {
 public:
  explicit ComponentRegistry(RegistryOrder order = RegistryOrder::Kept, std::size_t reserve = 0) : order_(order) {
    items_.reserve(reserve);
  }
  ~ComponentRegistry() {
    for (T* c : items_)
      if (c) SetList(*c, nullptr, 0);
  }
  ComponentRegistry(const ComponentRegistry&) = delete;
  ComponentRegistry& operator=(const ComponentRegistry&) = delete;

  // False when it is listed already.
  bool Add(T& c) {
    if (ListOf(c) == this) return false;
    assert(!ListOf(c) && "a component is in one registry at most");
    SetList(c, this, static_cast<std::uint32_t>(items_.size()));
    items_.push_back(&c);
    ++count_;
    return true;
  }
  // False when it was not listed here.
  bool Remove(T& c) {
    if (ListOf(c) != this) return false;
    const std::uint32_t slot = SlotOf(c);
    SetList(c, nullptr, 0);
    Vacate(slot);
    return true;
  }
  bool Contains(const T& c) const { return ListOf(c) == this; }

  // Runs for a listed component that is being destroyed, before it leaves the list: for a system that keeps
  // more about its members than the list. It may remove the component itself; it leaves in any case.
  void OnDestroyed(std::function<void(T&)> hook) { onDestroyed_ = std::move(hook); }

  // Holes only: closes the list up, keeping the order.
  void Compact() {
    if (count_ == items_.size()) return;
    std::size_t keep = 0;
    for (T* c : items_)
      if (c) {
        SetList(*c, this, static_cast<std::uint32_t>(keep));
        items_[keep++] = c;
      }
    items_.resize(keep);
  }
  // Reorders the list (a stable insertion sort: lists sorted this way are short and mostly in order).
  template <class Less>
  void Sort(Less less) {
    for (std::size_t i = 1; i < items_.size(); ++i) {
      T* c = items_[i];
      std::size_t j = i;
      while (j > 0 && less(c, items_[j - 1])) {
        items_[j] = items_[j - 1];
        --j;
      }
      items_[j] = c;
    }
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (items_[i]) SetList(*items_[i], this, static_cast<std::uint32_t>(i));
  }

  // The members, in list order (with Holes, the places left null until Compact()).
  const std::vector<T*>& Items() const { return items_; }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  T* operator[](std::size_t i) const { return items_[i]; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  // How many are listed (with Holes, not counting the holes).
  std::size_t Count() const { return count_; }

 private:
  void DropDestroyed(Behaviour& b) override {
    T& c = static_cast<T&>(b);
    if (onDestroyed_) onDestroyed_(c);
    Remove(c);
  }
  void ForgetPlace(std::uint32_t slot) override { Vacate(slot); }
  void Vacate(std::uint32_t slot) {
    --count_;
    switch (order_) {
      case RegistryOrder::Kept:
        items_.erase(items_.begin() + slot);
        for (std::size_t i = slot; i < items_.size(); ++i) SetList(*items_[i], this, static_cast<std::uint32_t>(i));
        break;
      case RegistryOrder::Swap:
        if (slot + 1 < items_.size()) {
          items_[slot] = items_.back();
          SetList(*items_[slot], this, slot);
        }
        items_.pop_back();
        break;
      case RegistryOrder::Holes: items_[slot] = nullptr; break;
    }
  }

  RegistryOrder order_;
  std::vector<T*> items_;
  std::size_t count_ = 0;
  std::function<void(T&)> onDestroyed_;
};

}  // namespace engine
