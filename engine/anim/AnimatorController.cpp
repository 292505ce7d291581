// Building and querying animation controllers, and keyframe evaluation.
#include "engine/anim/AnimatorController.h"

#include <algorithm>

namespace engine {

// Builds a controller's states, parameters and transitions through chained calls, and answers
// lookups by name. Names are stored unchecked, so a transition may be added before the states it
// mentions; Problems resolves them all once the controller is complete. Key keeps each track's
// keys sorted as they arrive, and Evaluate's binary search relies on that order.
AnimationTrack& AnimationTrack::Key(float time, Vec4 value) {
  auto it = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  keys.insert(it, Keyframe{time, value});
  return *this;
}

Vec4 AnimationTrack::Evaluate(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // With both ends handled above, the search lands on the first key later than time, so it and it
  // - 1 are the two neighbours. Of two keys at the same time, the later added is used from that
  // time on, which gives a sudden jump.
  auto it = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  if (step || b.time <= a.time) return a.value;
  // Keys at 1 s and 3 s with time 1.5 give f = 0.25.
  float f = (time - a.time) / (b.time - a.time);
  return {a.value.x + (b.value.x - a.value.x) * f, a.value.y + (b.value.y - a.value.y) * f,
          a.value.z + (b.value.z - a.value.z) * f, a.value.w + (b.value.w - a.value.w) * f};
}

AnimationTrack& AnimationState::Track(std::string path, AnimProperty property, bool step) {
  tracks.push_back(AnimationTrack{std::move(path), property, step, {}});
  // tracks is a deque, so this reference survives later Track calls.
  return tracks.back();
}

AnimTransition& AnimTransition::When(std::string parameter, bool value) {
  conditions.push_back({std::move(parameter), value});
  return *this;
}

AnimTransition& AnimTransition::AtExit(float normalizedTime) {
  hasExitTime = true;
  exitTime = normalizedTime;
  return *this;
}

AnimationState& AnimatorController::AddState(std::string name, float duration, bool loop) {
  states_.push_back(AnimationState{std::move(name), duration, loop, 1.f, {}});
  return states_.back();
}

void AnimatorController::AddBool(std::string name, bool defaultValue) {
  for (auto& p : parameters_)
    if (p.name == name) {
      // Declaring a name again only replaces its default, so names stay unique and indices already
      // handed out stay valid.
      p.defaultValue = defaultValue;
      return;
    }
  parameters_.push_back({std::move(name), defaultValue});
}

AnimTransition& AnimatorController::AddTransition(std::string from, std::string to) {
  transitions_.push_back(AnimTransition{});
  transitions_.back().from = std::move(from);
  transitions_.back().to = std::move(to);
  return transitions_.back();
}

// The empty source name marks "any state"; Problems skips it when checking sources.
AnimTransition& AnimatorController::AddAnyStateTransition(std::string to) { return AddTransition("", std::move(to)); }

int AnimatorController::StateIndex(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::ParameterIndex(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::DefaultStateIndex() const {
  if (states_.empty()) return -1;
  if (defaultState_.empty()) return 0;
  // A default that was named but does not exist gives -1 and does not fall back to state 0.
  return StateIndex(defaultState_);
}

std::string AnimatorController::Problems() const {
  std::string out;
  auto add = [&](const std::string& line) { out += "controller \"" + name_ + "\": " + line + "\n"; };
  // DefaultStateIndex is also -1 without states, so the else keeps one fault from being reported
  // twice.
  if (states_.empty()) add("has no states");
  else if (DefaultStateIndex() < 0) add("default state \"" + defaultState_ + "\" does not exist");
  for (const auto& t : transitions_) {
    if (!t.from.empty() && StateIndex(t.from) < 0) add("transition from unknown state \"" + t.from + "\"");
    if (StateIndex(t.to) < 0) add("transition to unknown state \"" + t.to + "\"");
    for (const auto& c : t.conditions)
      if (ParameterIndex(c.parameter) < 0) add("transition condition on unknown parameter \"" + c.parameter + "\"");
  }
  return out;
}

}  // namespace engine
