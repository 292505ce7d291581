// Behaviours: the components that give scene objects their logic. The engine calls them when created
// (Awake), when enabled and disabled, before their first frame (Start), every frame, every fixed step,
// after the frame's updates (LateUpdate), on trigger contacts, on application pause and focus, on messages,
// and when destroyed. A callback that throws is caught by the engine and logged with the object's path.
#pragma once
#include <cstdint>
#include <any>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Behaviour;
namespace detail {
// The base versions of the per-frame callbacks leave their behaviour here, so the frame loop learns after one
// call that a behaviour does not override them and stops calling it for nothing.
inline const Behaviour* gBaseUpdateOf = nullptr;
inline const Behaviour* gBaseFixedUpdateOf = nullptr;
inline const Behaviour* gBaseLateUpdateOf = nullptr;
}  // namespace detail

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
  // Overrides of these three do not call the base versions (the frame loop takes such a call to mean there is no
  // override).
  virtual void Update() { detail::gBaseUpdateOf = this; }
  virtual void FixedUpdate() { detail::gBaseFixedUpdateOf = this; }
  virtual void LateUpdate() { detail::gBaseLateUpdateOf = this; }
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

 protected:
  // Set by a kind of behaviour whose per-frame callbacks are the base ones for good (declared final): the frame
  // loop then leaves it out from the start, where it would otherwise learn that only by calling it, which a
  // behaviour on a hidden object never gets.
  bool noFrameCallbacks_ = false;

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool awake_ = false;
  bool started_ = false;
  bool enabledNotified_ = false;  // OnEnable delivered and not yet matched by OnDisable
  bool pendingDestroy_ = false;
  std::uint32_t liveSlot_ = 0;  // where the engine's live list held it when last placed there (a hint)
  std::shared_ptr<detail::Life> life_;
};

}  // namespace engine
