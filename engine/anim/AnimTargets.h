// How tweens and animation tracks reach what they drive beyond the transform: the colour of a Tintable and
// the anchored position of an AnchoredTarget, found among the object's behaviours. The behaviour's handle is
// kept beside the interface pointer so that a destroyed widget reads as absent.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Assets.h"

namespace engine {

template <class I>
struct InterfaceRef {
  Handle<Behaviour> owner;
  I* target = nullptr;
  I* Get() const { return owner ? target : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
};

// The first behaviour of `obj` implementing I (none when obj is null or has none).
template <class I>
InterfaceRef<I> FindInterface(SceneObject* obj) {
  InterfaceRef<I> ref;
  if (!obj) return ref;
  for (size_t i = 0; i < obj->BehaviourCount(); ++i) {
    Behaviour* b = obj->BehaviourAt(i);
    if (b->IsDestroyed()) continue;
    if (auto* t = dynamic_cast<I*>(b)) {
      ref.owner = Handle<Behaviour>(b);
      ref.target = t;
      return ref;
    }
  }
  return ref;
}

inline InterfaceRef<Tintable> FindTintable(SceneObject* obj) { return FindInterface<Tintable>(obj); }
inline InterfaceRef<AnchoredTarget> FindAnchoredTarget(SceneObject* obj) { return FindInterface<AnchoredTarget>(obj); }

}  // namespace engine
