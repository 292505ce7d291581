// Animation controllers as plain data: states with keyframed tracks, boolean parameters and transitions. A
// controller is built in code (the scenes define theirs), is not changed once animators use it, and is shared
// between animators through a shared_ptr; each Animator keeps its own current state, time and parameters.
#pragma once
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// What a track drives on its target object.
enum class AnimProperty {
  Position,          // local position (x, y, z)
  AnchoredPosition,  // anchored position of the object's AnchoredTarget (x, y)
  LocalScale,        // (x, y, z)
  Rotation,          // local Euler angles in degrees (x, y, z)
  Colour,            // colour of the object's Tintable (r, g, b, a)
  Alpha,             // alpha of the object's Tintable (x)
};

struct Keyframe {
  float time = 0;  // seconds from the start of the state
  Vec4 value{};
};

struct AnimationTrack {
  std::string path;  // child path relative to the animator's object ("Panel/Title"); empty: the object itself
  AnimProperty property = AnimProperty::Position;
  bool step = false;           // hold each key's value until the next key instead of interpolating
  std::vector<Keyframe> keys;  // kept in time order by Key()

  AnimationTrack& Key(float time, Vec4 value);
  AnimationTrack& Key(float time, Vec3 v) { return Key(time, Vec4{v.x, v.y, v.z, 0}); }
  AnimationTrack& Key(float time, Vec2 v) { return Key(time, Vec4{v.x, v.y, 0, 0}); }
  AnimationTrack& Key(float time, Color c) { return Key(time, Vec4{c.r, c.g, c.b, c.a}); }
  AnimationTrack& Key(float time, float v) { return Key(time, Vec4{v, v, v, v}); }
  // The value at `time`: the first key's before it, the last key's after the end, linear (or held) between.
  Vec4 Evaluate(float time) const;
};

struct AnimationState {
  std::string name;
  float duration = 1;  // seconds; normalized time = time / duration
  bool loop = false;
  float speed = 1;
  std::deque<AnimationTrack> tracks;

  AnimationTrack& Track(std::string path, AnimProperty property, bool step = false);
};

struct AnimCondition {
  std::string parameter;
  bool value = true;
};

struct AnimTransition {
  std::string from;  // empty: from any state
  std::string to;
  std::vector<AnimCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1;                     // normalized time of the source state
  bool canTransitionToSelf = false;       // for any-state transitions

  AnimTransition& When(std::string parameter, bool value = true);
  // Only once the source state has played to this normalized time (1: its end).
  AnimTransition& AtExit(float normalizedTime = 1);
};

class AnimatorController {
 public:
  explicit AnimatorController(std::string name = "Controller") : name_(std::move(name)) {}

  // References stay valid while further states and transitions are added.
  AnimationState& AddState(std::string name, float duration, bool loop = false);
  void AddBool(std::string name, bool defaultValue = false);
  AnimTransition& AddTransition(std::string from, std::string to);
  AnimTransition& AddAnyStateTransition(std::string to);
  // The state an animator enters first; the first state added when not set.
  void SetDefaultState(std::string name) { defaultState_ = std::move(name); }

  const std::string& Name() const { return name_; }
  const std::deque<AnimationState>& States() const { return states_; }
  const std::deque<AnimTransition>& Transitions() const { return transitions_; }
  struct Parameter {
    std::string name;
    bool defaultValue = false;
  };
  const std::vector<Parameter>& Parameters() const { return parameters_; }
  int StateIndex(std::string_view name) const;
  int ParameterIndex(std::string_view name) const;
  int DefaultStateIndex() const;
  // Every dangling name (unknown states or parameters in transitions, a missing default state), one per
  // line; empty when the controller is sound.
  std::string Problems() const;

 private:
  std::string name_;
  std::string defaultState_;
  std::deque<AnimationState> states_;
  std::deque<AnimTransition> transitions_;
  std::vector<Parameter> parameters_;
};

}  // namespace engine
