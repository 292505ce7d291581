// Behaviours: the components that give scene objects their logic. The engine calls them when created
// (Awake), when enabled and disabled, before their first frame (Start), every frame, every fixed step,
// after the frame's updates (LateUpdate), on trigger contacts, on application pause and focus, on messages,
// and when destroyed. A callback that throws is caught by the engine and logged with the object's path.
#pragma once
#include <cstdint>
#include <any>
#include <string_view>
#include <type_traits>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Behaviour;
namespace detail {
class RegistryBase;
}  // namespace detail

// The per-frame callbacks a kind of behaviour overrides, as bits: the frame loop visits a behaviour only in
// the loops of those. Learnt from the type where the behaviour is added (SceneObject::AddBehaviour).
enum FrameCallback : std::uint8_t { kUpdateCallback = 1, kFixedUpdateCallback = 2, kLateUpdateCallback = 4 };
template <class T>
constexpr std::uint8_t FrameCallbacksOf() {
  // Naming a member through T gives a pointer to a member of the class that declared it last: the base's own
  // type when no class on the way down overrides it.
  using Own = void (Behaviour::*)();
  return (std::is_same_v<decltype(&T::Update), Own> ? 0 : kUpdateCallback) |
         (std::is_same_v<decltype(&T::FixedUpdate), Own> ? 0 : kFixedUpdateCallback) |
         (std::is_same_v<decltype(&T::LateUpdate), Own> ? 0 : kLateUpdateCallback);
}

class Collider;
class Collider2D;

class Behaviour {
 public:
  Behaviour();
  virtual ~Behaviour();
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;

  SceneObject* Object() const { return object_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool e);
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return !life_->alive; }
  const std::shared_ptr<detail::Life>& LifeToken() const { return life_; }
  Handle<Behaviour> GetHandle() { return Handle<Behaviour>(this); }

  // Routines run on this behaviour stop when it is destroyed or its object is deactivated.
  RoutineId StartRoutine(Routine r);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Callbacks (public so that engine facilities in other files can dispatch them).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  // The engine delivers a contact here, with `own`, the collider of this object or of its body that met
  // `other`: a body's root hears every collider of the body, and a behaviour that must tell them apart (a
  // racer's capsule from its bump boxes) overrides these. By default the contact goes on to OnTriggerEnter.
  virtual void OnTriggerContact(Collider* /*own*/, Collider* other) { OnTriggerEnter(other); }
  virtual void OnTriggerContact2D(Collider2D* /*own*/, Collider2D* other) { OnTriggerEnter2D(other); }
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnMessage(std::string_view /*message*/, const std::any& /*arg*/) {}
  virtual void OnDestroy() {}

  // Says that this behaviour's Update has nothing left to do, ever: the frame loop stops calling it (it is not
  // called again when re-enabled either). The other callbacks go on as before.
  void LeaveUpdateLoop();

  // What the engine has done with this behaviour so far.
  bool IsAwake() const { return awake_; }
  bool IsStarted() const { return started_; }
  // Rises each time a behaviour is destroyed: for what holds on to behaviours it found (the interface's draw
  // lists) and must look again once any may have gone.
  static std::uint64_t DestroyedCount() { return destroyedCount_; }

 protected:
  // In a system's registry (ComponentRegistry.h).
  bool Listed() const { return registry_ != nullptr; }

 private:
  friend class SceneObject;
  friend class Engine;
  friend class detail::RegistryBase;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool awake_ = false;
  bool started_ = false;
  bool enabledNotified_ = false;  // OnEnable delivered and not yet matched by OnDisable
  bool pendingDestroy_ = false;
  // The per-frame callbacks its type overrides (FrameCallback bits), set where it is added.
  std::uint8_t frameCallbacks_ = kUpdateCallback | kFixedUpdateCallback | kLateUpdateCallback;
  std::uint32_t liveSlot_ = 0;  // where the engine's live list held it when last placed there (a hint)
  // The registry listing it (ComponentRegistry.h) and its place there.
  detail::RegistryBase* registry_ = nullptr;
  std::uint32_t registrySlot_ = 0;
  inline static std::uint64_t destroyedCount_ = 0;
  std::shared_ptr<detail::Life> life_;
};

}  // namespace engine
