// The Animator behaviour plays an AnimatorController on its object: it holds the current state, its time and
// the boolean parameters, takes transitions and writes the state's keyframed tracks to the objects they name.
// The AnimationSystem advances every enabled animator in the late work of each frame (order 200, after the
// tweens), in scaled time.
//
// Normalized time is the state's time divided by its duration. A non-looping state reaches 1 and stays
// there; a looping state keeps rising (1.5 is halfway through its second pass), so "normalized time >= 1"
// means "played through at least once" for both.
//
// A disabled animator (the enable switch) holds its state, time and pose. Deactivating the animator's object
// resets it: when the object is activated again it starts from the default state with default parameters.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimTargets.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/System.h"

namespace engine {

// A snapshot of an animator's current state on one layer.
struct AnimatorStateStatus {
  std::string name;          // empty when there is no state
  float normalizedTime = 0;
  float length = 0;          // seconds
  bool loop = false;
  bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

class Animator : public Behaviour {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

  // Puts the animator in the controller's default state at time 0 with default parameters. Names the
  // controller's problems (unknown states or parameters) in the log; the faulty transitions are skipped.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* Controller() const { return controller_.get(); }

  // Setting or reading a parameter the controller lacks logs a warning (once per name) and changes nothing.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // Jumps to a state at the given normalized time; an unknown name logs a warning and changes nothing.
  void Play(std::string_view stateName, float normalizedTime = 0);

  // Only layer 0 exists; other layers read as no state.
  AnimatorStateStatus CurrentState(int layer = 0) const;
  const std::string& CurrentStateName() const;
  float NormalizedTime() const;
  bool IsName(std::string_view name) const;

  float Speed() const { return speed_; }
  void SetSpeed(float s) { speed_ = s; }
  // Advance in real (unscaled) time instead of scaled time.
  void SetUnscaledTime(bool unscaled) { unscaled_ = unscaled; }
  bool UnscaledTime() const { return unscaled_; }

  // One frame: take at most one transition, advance the state by dt seconds, write the pose.
  void Advance(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Binding {
    Handle<SceneObject> object;
    InterfaceRef<Tintable> tint;
    InterfaceRef<AnchoredTarget> anchored;
  };
  struct ResolvedTransition {
    const AnimTransition* source;
    int from, to;  // from -1: any state
    std::vector<std::pair<int, bool>> conditions;
  };
  void Reset();
  void Enter(int state, float normalizedTime);
  bool TryTransition();
  bool ExitTimeReached(const ResolvedTransition& t) const;
  void Bind();
  void ApplyPose();
  float StateTime() const;  // seconds into the current pass
  int FindParameter(std::string_view name) const;
  void WarnOnce(const std::string& key, const std::string& text) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<ResolvedTransition> transitions_;
  std::vector<char> params_;
  std::vector<Binding> bindings_;
  bool bound_ = false;
  int state_ = -1;
  double time_ = 0;      // seconds in the current state, unwrapped
  double prevTime_ = 0;  // before the last advance (exit times of looping states)
  float speed_ = 1;
  bool unscaled_ = false;
  bool resetOnEnable_ = false;
  mutable std::vector<std::string> warned_;
};

class AnimationSystem : public System {
 public:
  int Order() const override { return 200; }
  void LateUpdate() override;
  void Register(Animator* a);
  void Unregister(Animator* a);
  size_t Count() const;

 private:
  ComponentRegistry<Animator> animators_{RegistryOrder::Holes};
};

}  // namespace engine
