// Animator playback: parameters, transitions, state time and writing keyframed tracks to their targets.
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
// Once a frame AnimationSystem walks the enabled animators, and each takes at most one transition,
// moves its state time on and writes the pose. Names are resolved to indices when a controller is
// set, with -1 standing for no state. Transitions, Play and Reset all change state through Enter,
// which marks the track bindings stale, so the next pose looks its targets up again. OnEnable and
// OnDisable add and remove an animator from the walk.
const std::string kNoState;
}

// A null controller is accepted and leaves the animator with no state. The resolved transitions
// point into the controller's own list, so they are cleared with it and rely on controller_
// keeping it alive.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  transitions_.clear();
  if (controller_) {
    std::string problems = controller_->Problems();
    // One warning per line; "a\nb" logs "a", then "b", and a trailing newline adds no empty
    // warning.
    for (size_t at = 0; at < problems.size();) {
      size_t nl = problems.find('\n', at);
      if (nl == std::string::npos) nl = problems.size();
      Log::Warning(std::string_view(problems).substr(at, nl - at));
      at = nl + 1;
    }
    for (const auto& t : controller_->Transitions()) {
      ResolvedTransition r{&t, t.from.empty() ? -1 : controller_->StateIndex(t.from),
                           controller_->StateIndex(t.to), {}};
      // An unknown source name also resolves to a negative index, so the name is tested too;
      // otherwise such a transition would pass for one from any state. One unknown parameter drops
      // the whole transition, which lets TryTransition index params_ unchecked.
      bool ok = r.to >= 0 && (t.from.empty() || r.from >= 0);
      for (const auto& c : t.conditions) {
        int p = controller_->ParameterIndex(c.parameter);
        if (p < 0) ok = false;
        r.conditions.emplace_back(p, c.value);
      }
      if (ok) transitions_.push_back(std::move(r));
    }
    // Any-state transitions are tried before those of the current state.
    std::stable_partition(transitions_.begin(), transitions_.end(),
                          [](const ResolvedTransition& r) { return r.from < 0; });
  }
  Reset();
}

// params_ keeps the order of the controller's parameters, because the resolved conditions index it
// directly.
void Animator::Reset() {
  params_.clear();
  state_ = -1;
  time_ = prevTime_ = 0;
  bound_ = false;
  if (!controller_) return;
  for (const auto& p : controller_->Parameters()) params_.push_back(p.defaultValue ? 1 : 0);
  Enter(controller_->DefaultStateIndex(), 0);
}

void Animator::Enter(int state, float normalizedTime) {
  state_ = state;
  bound_ = false;
  float len = 0;
  if (controller_ && state >= 0) len = controller_->States()[static_cast<size_t>(state)].duration;
  // Both times start equal, so an exit time before the starting point does not count as crossed.
  // Play at 0.5 in a 2-second state starts at 1.0; negative starts become 0.
  time_ = prevTime_ = std::max(0.f, normalizedTime) * std::max(0.f, len);
}

// Failed lookups can recur every frame, so each key is logged once. Neither Reset nor
// SetController clears the keys, and their prefixes keep the kinds of problem apart.
void Animator::WarnOnce(const std::string& key, const std::string& text) const {
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  Log::Warning(text);
}

int Animator::FindParameter(std::string_view name) const {
  int i = controller_ ? controller_->ParameterIndex(name) : -1;
  if (i < 0) {
    std::string where = Object() ? Object()->Path() : std::string("(detached)");
    WarnOnce("p:" + std::string(name), "Animator on " + where + ": no parameter \"" + std::string(name) + "\"");
  }
  return i;
}

void Animator::SetBool(std::string_view name, bool value) {
  int i = FindParameter(name);
  if (i >= 0) params_[static_cast<size_t>(i)] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
  int i = FindParameter(name);
  return i >= 0 && params_[static_cast<size_t>(i)] != 0;
}

// Asks the controller directly, so testing for an optional parameter logs no warning.
bool Animator::HasParameter(std::string_view name) const {
  return controller_ && controller_->ParameterIndex(name) >= 0;
}

// An unknown name leaves the current state running; the current state's own name restarts it. The
// pose is written at the next Advance, which may first take a transition out of the new state.
void Animator::Play(std::string_view stateName, float normalizedTime) {
  int s = controller_ ? controller_->StateIndex(stateName) : -1;
  if (s < 0) {
    std::string where = Object() ? Object()->Path() : std::string("(detached)");
    WarnOnce("s:" + std::string(stateName),
             "Animator on " + where + ": no state \"" + std::string(stateName) + "\" to play");
    return;
  }
  Enter(s, normalizedTime);
}

AnimatorStateStatus Animator::CurrentState(int layer) const {
  AnimatorStateStatus st;
  if (layer != 0 || !controller_ || state_ < 0) return st;
  const AnimationState& s = controller_->States()[static_cast<size_t>(state_)];
  st.name = s.name;
  st.normalizedTime = NormalizedTime();
  st.length = s.duration;
  st.loop = s.loop;
  return st;
}

const std::string& Animator::CurrentStateName() const {
  if (!controller_ || state_ < 0) return kNoState;
  return controller_->States()[static_cast<size_t>(state_)].name;
}

// A looping state counts its passes: 5 seconds into a 2-second loop gives 2.5. Other states stop
// at 1, and one without length reads as finished.
float Animator::NormalizedTime() const {
  if (!controller_ || state_ < 0) return 0;
  const AnimationState& s = controller_->States()[static_cast<size_t>(state_)];
  if (s.duration <= 0) return 1;
  double n = time_ / s.duration;
  return static_cast<float>(s.loop ? n : std::min(n, 1.0));
}

bool Animator::IsName(std::string_view name) const { return state_ >= 0 && CurrentStateName() == name; }

// The time at which tracks are sampled: 5 seconds into a 2-second loop gives 1. The caller must
// have made sure there is a current state.
float Animator::StateTime() const {
  const AnimationState& s = controller_->States()[static_cast<size_t>(state_)];
  if (s.duration <= 0) return 0;
  if (!s.loop) return static_cast<float>(std::min<double>(time_, s.duration));
  return static_cast<float>(std::fmod(time_, static_cast<double>(s.duration)));
}

bool Animator::ExitTimeReached(const ResolvedTransition& t) const {
  const AnimationState& s = controller_->States()[static_cast<size_t>(state_)];
  double e = t.source->exitTime;
  if (s.duration <= 0) return true;
  double now = time_ / s.duration;
  if (!s.loop) return std::min(now, 1.0) >= e - 1e-6;
  // A looping state reaches its exit time once in every pass: when the last advance crossed it.
  double before = prevTime_ / s.duration;
  // With exit time 0.75, going from 0.7 to 0.8 lifts the floor from -1 to 0, while 0.8 to 0.85
  // leaves it at 0. If the conditions fail at the crossing, the next chance is at 1.75.
  return std::floor(now - e + 1e-6) > std::floor(before - e + 1e-6);
}

// The first match wins, so the controller's order decides within each group. Taking a transition
// does not clear its parameters.
bool Animator::TryTransition() {
  for (const auto& t : transitions_) {
    if (t.from >= 0 && t.from != state_) continue;
    // Without this, an any-state transition whose conditions stay true would restart its own
    // target at every Advance.
    if (t.from < 0 && t.to == state_ && !t.source->canTransitionToSelf) continue;
    bool ok = true;
    for (const auto& c : t.conditions)
      if ((params_[static_cast<size_t>(c.first)] != 0) != c.second) {
        ok = false;
        break;
      }
    if (!ok) continue;
    if (t.source->hasExitTime && !ExitTimeReached(t)) continue;
    Enter(t.to, 0);
    return true;
  }
  return false;
}

void Animator::Advance(float dt) {
  if (!controller_ || state_ < 0) return;
  TryTransition();
  // Fetched after TryTransition, which may have changed the state; a newly entered state then gets
  // this frame's step as well.
  const AnimationState& s = controller_->States()[static_cast<size_t>(state_)];
  prevTime_ = time_;
  double step = static_cast<double>(dt) * speed_ * s.speed;
  // With a negative speed time stops at 0, even in a loop. Looping time is not wrapped here, since
  // ExitTimeReached needs the count of passes.
  time_ = std::max(0.0, time_ + step);
  if (!s.loop && s.duration > 0) time_ = std::min<double>(time_, s.duration);
  ApplyPose();
}

void Animator::Bind() {
  // Set even if targets turn out to be missing, so they are not searched for every frame; a child
  // added later is found only after the state is entered again.
  bound_ = true;
  const AnimationState& s = controller_->States()[static_cast<size_t>(state_)];
  bindings_.resize(s.tracks.size());
  for (size_t i = 0; i < s.tracks.size(); ++i) {
    const AnimationTrack& tr = s.tracks[i];
    Binding& b = bindings_[i];
    SceneObject* o = tr.path.empty() ? Object() : (Object() ? Object()->FindChild(tr.path) : nullptr);
    b.object = Handle<SceneObject>(o);
    // resize keeps bindings from the previous state, so old targets must be cleared before the
    // early exit below.
    b.tint = {};
    b.anchored = {};
    auto where = [this] { return Object() ? Object()->Path() : std::string("(detached)"); };
    if (!o) {
      WarnOnce("t:" + s.name + "/" + tr.path,
               "Animator on " + where() + ": state \"" + s.name + "\" animates missing child \"" + tr.path + "\"");
      continue;
    }
    if (tr.property == AnimProperty::Colour || tr.property == AnimProperty::Alpha) {
      b.tint = FindTintable(o);
      if (!b.tint)
        WarnOnce("c:" + s.name + "/" + tr.path, "Animator on " + where() + ": state \"" + s.name + "\": \"" +
                                                    tr.path + "\" has no colour to animate");
    } else if (tr.property == AnimProperty::AnchoredPosition) {
      b.anchored = FindAnchoredTarget(o);
      if (!b.anchored)
        WarnOnce("a:" + s.name + "/" + tr.path, "Animator on " + where() + ": state \"" + s.name + "\": \"" +
                                                    tr.path + "\" has no anchored position to animate");
    }
  }
}

void Animator::ApplyPose() {
  if (!bound_) Bind();
  const AnimationState& s = controller_->States()[static_cast<size_t>(state_)];
  float t = StateTime();
  for (size_t i = 0; i < s.tracks.size() && i < bindings_.size(); ++i) {
    const AnimationTrack& tr = s.tracks[i];
    if (tr.keys.empty()) continue;
    Binding& b = bindings_[i];
    // The handle reads null once the target is destroyed, and the track is then skipped.
    SceneObject* o = b.object.Get();
    if (!o) continue;
    Vec4 v = tr.Evaluate(t);
    switch (tr.property) {
      case AnimProperty::Position: o->SetLocalPosition({v.x, v.y, v.z}); break;
      case AnimProperty::LocalScale: o->SetLocalScale({v.x, v.y, v.z}); break;
      case AnimProperty::Rotation: o->SetLocalEulerAngles({v.x, v.y, v.z}); break;
      case AnimProperty::AnchoredPosition:
        if (AnchoredTarget* a = b.anchored.Get()) a->SetAnchoredPosition({v.x, v.y});
        break;
      case AnimProperty::Colour:
        if (Tintable* c = b.tint.Get()) c->SetColor({v.x, v.y, v.z, v.w});
        break;
      case AnimProperty::Alpha:
        // Only the alpha is replaced, on the colour as it stands now, so a Colour track later in
        // the list overwrites it.
        if (Tintable* c = b.tint.Get()) c->SetColor(c->GetColor().WithAlpha(v.x));
        break;
    }
  }
}

// An animator turned off by its own switch keeps its state and time and carries on from there.
void Animator::OnEnable() {
  if (resetOnEnable_) {
    resetOnEnable_ = false;
    Reset();
  }
  if (Engine* e = Engine::Current()) e->GetSystem<AnimationSystem>().Register(this);
}

void Animator::OnDisable() {
  // Off because the object went inactive (not the enable switch): start afresh when it comes back.
  if (Object() && !Object()->ActiveInHierarchy()) resetOnEnable_ = true;
  // FindSystem, unlike GetSystem, does not create the system just to leave it.
  if (Engine* e = Engine::Current())
    if (auto* s = e->FindSystem<AnimationSystem>()) s->Unregister(this);
}

// ---- the system ----

void AnimationSystem::Register(Animator* a) { animators_.Add(*a); }

// The place reads null until the pass over the list ends: one may leave while the list is walked.
void AnimationSystem::Unregister(Animator* a) { animators_.Remove(*a); }

size_t AnimationSystem::Count() const { return animators_.Count(); }

void AnimationSystem::LateUpdate() {
  Engine& e = Engine::Get();
  float dt = Time::DeltaTime(), udt = Time::UnscaledDeltaTime();
  // The count is fixed up front, so animators added to the end during the pass wait for the next
  // frame.
  size_t n = animators_.size();
  for (size_t i = 0; i < n; ++i) {
    Animator* a = animators_[i];
    if (!a || !a->IsActiveAndEnabled()) continue;
    // While the time scale is 0 a scaled animator gets a zero step but still writes its pose.
    // Guard logs an exception from one animator and lets the rest run.
    e.Guard(a, "Animator", [&] { a->Advance(a->UnscaledTime() ? udt : dt); });
  }
  // Emptied places are closed up only now, because doing so during the walk would shift the
  // indices.
  animators_.Compact();
}

}  // namespace engine
