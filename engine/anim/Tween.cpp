// Tween playback: reading and writing the driven value, loops, delays, shakes, and the pooled storage of the
// tween system. Steady state allocates nothing: finished tweens go back to a free list and are reused.
#include "engine/anim/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
// Runs tweens from a pool: the Tweens functions take one through TweenSystem::Start or StartShake,
// it waits out its delay, Begin captures the starting value, and Tick advances it each frame until
// Finish marks it Dead. Every driven value travels as a Vec4, and kind_ decides how Read and Write
// interpret it. Dead tweens stay in the active list until Compact runs at the end of Tick, so
// loops over that list survive kills and callbacks. After that the same object may serve another
// tween, so code that outlives a tween should hold its id and not its pointer.
Vec4 ToVec4(Vec3 v) { return {v.x, v.y, v.z, 0}; }
Vec3 ToVec3(Vec4 v) { return {v.x, v.y, v.z}; }
Vec4 Lerp4(Vec4 a, Vec4 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}
Vec4 Add4(Vec4 a, Vec4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Vec4 Sub4(Vec4 a, Vec4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
// Bits 1, 2 and 4 select x, y and z. Unselected axes take the value read at the moment of writing,
// so separate tweens can drive x and y of one object together.
Vec3 Masked(Vec3 cur, Vec3 v, std::uint8_t axes) {
  return {(axes & 1) ? v.x : cur.x, (axes & 2) ? v.y : cur.y, (axes & 4) ? v.z : cur.z};
}
bool IsShake(TweenKind k) { return k == TweenKind::ShakePosition || k == TweenKind::ShakeRotation; }
bool IsRotation(TweenKind k) { return k == TweenKind::Rotate || k == TweenKind::LocalRotate; }

// Draws points in a cube and keeps those inside the unit sphere, which makes the directions
// uniform; normalizing every cube point would favour the corners. Very short vectors are rejected
// because dividing by their length is inaccurate. About half the draws succeed, so the fallback
// after 16 tries is very rare, but it bounds the loop.
Vec3 RandomUnit(RandomSource& rng) {
  for (int i = 0; i < 16; ++i) {
    Vec3 v{rng.Range(-1.f, 1.f), rng.Range(-1.f, 1.f), rng.Range(-1.f, 1.f)};
    float l = v.SqrLength();
    if (l > 1e-4f && l <= 1.f) return v / std::sqrt(l);
  }
  return Vec3::Right();
}
}  // namespace

// ---- configuration ----

Tween* Tween::SetEase(Ease e) {
  ease_ = e;
  return this;
}

Tween* Tween::SetLoops(int loops, LoopType type) {
  // Zero means one pass, and any negative count is stored as -1, meaning endless.
  loops_ = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
  loopType_ = type;
  return this;
}

Tween* Tween::SetDelay(float seconds) {
  // Ignored once the tween has begun, because Advance reads the delay only while waiting.
  if (state_ == State::Waiting) delay_ = std::max(0.f, seconds);
  return this;
}

Tween* Tween::OnComplete(std::function<void()> fn) {
  onComplete_ = std::move(fn);
  return this;
}

Tween* Tween::From(Vec3 v) {
  if (state_ == State::Waiting) {
    from_ = ToVec4(v);
    // Fade carries its alpha in x, so the first component of v is taken as the alpha.
    if (kind_ == TweenKind::Fade) from_ = {v.x, 0, 0, 0};
    if (kind_ == TweenKind::Colour) from_.w = 1;  // rgb given: opaque
    hasFrom_ = true;
  }
  return this;
}

Tween* Tween::From(Color c) {
  if (state_ == State::Waiting) {
    from_ = kind_ == TweenKind::Fade ? Vec4{c.a, 0, 0, 0} : Vec4{c.r, c.g, c.b, c.a};
    hasFrom_ = true;
  }
  return this;
}

Tween* Tween::SetIgnoreTimeScale(bool ignore) {
  ignoreTimeScale_ = ignore;
  return this;
}

Tween* Tween::SetAxes(std::uint8_t mask) {
  axes_ = static_cast<std::uint8_t>(mask & 7);
  return this;
}

// Does nothing on a dead tween, so the completion callback cannot run twice. With complete set,
// the final value is written if the target is still there, and the callback runs even if it is
// not. An endless tween lands on to_.
void Tween::Kill(bool complete) {
  if (state_ == State::Dead) return;
  if (complete && TargetAlive()) {
    // A tween that never started has no from_ yet, and a Yoyo with an even loop count ends there.
    // Begin also resolves rotation targets and captures a shake's rest pose.
    if (state_ == State::Waiting) Begin();
    if (loops_ > 0) completedLoops_ = loops_;
    ApplyEnd();
  }
  Finish(complete);
}

// ---- playback ----

void Tween::Reset() {
  // Clears what a previous use left behind, including the callback and whatever it captured. The
  // id, kind and system are not touched here; Acquire assigns them.
  state_ = State::Dead;
  target_.Reset();
  tint_ = {};
  anchored_ = {};
  from_ = to_ = {};
  hasFrom_ = false;
  duration_ = delay_ = 0;
  elapsed_ = 0;
  loops_ = 1;
  completedLoops_ = 0;
  loopType_ = LoopType::Restart;
  ease_ = Ease::OutQuad;
  ignoreTimeScale_ = false;
  axes_ = 7;
  onComplete_ = nullptr;
  strength_ = {};
  vibrato_ = 10;
  randomness_ = 90;
  fadeOut_ = true;
  segments_ = 0;
  segment_ = -1;
  segFrom_ = segTo_ = lastDir_ = {};
  basePos_ = writtenPos_ = {};
  baseRot_ = writtenRot_ = {};
  shakeOffset_ = {};
}

// Read, Write and the shake code dereference their handles without checking, so this must hold
// before any of them runs. Tick and Kill both test it first. A Fade, Colour or AnchorPos tween
// also needs its interface, not just the object.
bool Tween::TargetAlive() const {
  if (!target_) return false;
  switch (kind_) {
    case TweenKind::Fade:
    case TweenKind::Colour: return static_cast<bool>(tint_);
    case TweenKind::AnchorPos: return static_cast<bool>(anchored_);
    default: return true;
  }
}

Vec4 Tween::Read() const {
  SceneObject* o = target_.Get();
  switch (kind_) {
    case TweenKind::Scale: return ToVec4(o->LocalScale());
    case TweenKind::Move: return ToVec4(o->Position());
    case TweenKind::LocalMove:
    case TweenKind::ShakePosition: return ToVec4(o->LocalPosition());
    case TweenKind::Rotate: return ToVec4(o->EulerAngles());
    case TweenKind::LocalRotate:
    case TweenKind::ShakeRotation: return ToVec4(o->LocalEulerAngles());
    case TweenKind::Fade: return {tint_.Get()->GetColor().a, 0, 0, 0};
    case TweenKind::Colour: {
      Color c = tint_.Get()->GetColor();
      return {c.r, c.g, c.b, c.a};
    }
    case TweenKind::AnchorPos: {
      Vec2 p = anchored_.Get()->GetAnchoredPosition();
      return {p.x, p.y, 0, 0};
    }
  }
  return {};
}

void Tween::Write(Vec4 v) {
  SceneObject* o = target_.Get();
  switch (kind_) {
    case TweenKind::Scale: o->SetLocalScale(Masked(o->LocalScale(), ToVec3(v), axes_)); break;
    case TweenKind::Move: o->SetPosition(Masked(o->Position(), ToVec3(v), axes_)); break;
    case TweenKind::LocalMove: o->SetLocalPosition(Masked(o->LocalPosition(), ToVec3(v), axes_)); break;
    case TweenKind::Rotate: o->SetEulerAngles(Masked(o->EulerAngles(), ToVec3(v), axes_)); break;
    case TweenKind::LocalRotate: o->SetLocalEulerAngles(Masked(o->LocalEulerAngles(), ToVec3(v), axes_)); break;
    case TweenKind::Fade: {
      Tintable* t = tint_.Get();
      // Takes the current colour on every write so that only alpha changes and another tween or
      // script can still alter the rgb.
      t->SetColor(t->GetColor().WithAlpha(v.x));
      break;
    }
    case TweenKind::Colour: tint_.Get()->SetColor({v.x, v.y, v.z, v.w}); break;
    case TweenKind::AnchorPos: {
      AnchoredTarget* a = anchored_.Get();
      Vec2 cur = a->GetAnchoredPosition();
      a->SetAnchoredPosition({(axes_ & 1) ? v.x : cur.x, (axes_ & 2) ? v.y : cur.y});
      break;
    }
    // Shakes write through ShakeTo, which has to track outside changes to the pose.
    case TweenKind::ShakePosition:
    case TweenKind::ShakeRotation: break;
  }
}

void Tween::Begin() {
  state_ = State::Running;
  if (IsShake(kind_)) {
    BeginShake();
    return;
  }
  // Read at the first advance and not at creation, so a delayed tween starts from wherever the
  // object is by then.
  if (!hasFrom_) from_ = Read();
  // From 350 to 10 degrees the difference is +20, so to_ becomes 370 and the turn passes through
  // 360 instead of sweeping back through 340 degrees.
  if (IsRotation(kind_)) {
    // Each Euler axis turns the short way round to its target.
    to_.x = from_.x + mathf::DeltaAngle(from_.x, to_.x);
    to_.y = from_.y + mathf::DeltaAngle(from_.y, to_.y);
    to_.z = from_.z + mathf::DeltaAngle(from_.z, to_.z);
  }
}

void Tween::Advance(float dt) {
  if (state_ == State::Waiting) {
    if (delay_ > 0) {
      delay_ -= dt;
      if (delay_ > 0) return;
      // The part of the frame beyond the delay counts as play time: a delay of 0.1 with dt 0.25
      // leaves 0.15. This keeps the start independent of the frame rate.
      dt = -delay_;
      delay_ = 0;
    }
    Begin();
  }
  if (duration_ <= 0) {
    // An endless tween with no duration would never leave the loop below. It writes its end value
    // every frame until it is killed.
    if (loops_ < 0) {
      ApplyProgress(1.f, false);
      return;
    }
    completedLoops_ = loops_;
    ApplyEnd();
    Finish(true);
    return;
  }
  elapsed_ += dt;
  // One long frame may cover several passes: with duration 1 and elapsed 2.5, an endless tween
  // completes two and continues at 0.5. Subtracting the duration, and not zeroing the time, keeps
  // the loops in step.
  while (elapsed_ >= duration_) {
    ++completedLoops_;
    if (loops_ > 0 && completedLoops_ >= loops_) {
      ApplyEnd();
      Finish(true);
      return;
    }
    elapsed_ -= duration_;
    // Each pass starts where the last one ended and covers the same distance: 0 to 10 is followed
    // by 10 to 20.
    if (loopType_ == LoopType::Incremental && !IsShake(kind_)) {
      Vec4 d = Sub4(to_, from_);
      from_ = to_;
      to_ = Add4(to_, d);
    }
    if (IsShake(kind_)) {
      // Makes ApplyShake build new waypoints, starting from a zero offset. lastDir_ is kept, so
      // the new pass still swings away from the last direction.
      segment_ = -1;
      segTo_ = {};
    }
  }
  // Passes count from zero, so an odd number completed means the current one runs back towards
  // from_.
  bool backward = loopType_ == LoopType::Yoyo && (completedLoops_ % 2) == 1;
  ApplyProgress(static_cast<float>(elapsed_ / duration_), backward);
}

void Tween::ApplyProgress(float p, bool backward) {
  if (IsShake(kind_)) {
    ApplyShake(p);
    return;
  }
  // Going backward evaluates the curve at 1 - p, which retraces the forward motion in reverse:
  // InQuad at p = 0.25 gives 0.75 squared, 0.5625.
  float e = easing::Evaluate(ease_, backward ? 1.f - p : p);
  Write(Lerp4(from_, to_, e));
}

void Tween::ApplyEnd() {
  if (IsShake(kind_)) {
    ShakeTo({});
    return;
  }
  // An even number of Yoyo passes finishes back at the start. The end value is written directly,
  // so it does not depend on the rounding of the curve.
  bool endsBackward = loopType_ == LoopType::Yoyo && loops_ > 0 && (loops_ % 2) == 0;
  Write(endsBackward ? from_ : to_);
}

void Tween::Finish(bool callComplete) {
  // The tween is dead and its callback moved out before the call, so a callback that kills the
  // same target or starts new tweens cannot re-enter this one.
  state_ = State::Dead;
  std::function<void()> cb = std::move(onComplete_);
  onComplete_ = nullptr;
  if (!callComplete || !cb) return;
  // An exception is reported and stops here; otherwise it would leave Tick halfway and skip the
  // remaining tweens and Compact.
  try {
    cb();
  } catch (const std::exception& e) {
    if (Engine* eng = Engine::Current()) eng->ReportError(nullptr, "tween completion", e.what());
  } catch (...) {
    if (Engine* eng = Engine::Current()) eng->ReportError(nullptr, "tween completion", "unknown error");
  }
}

// ---- shakes ----
// A shake visits `segments` waypoints around its start and comes back to it: each waypoint points roughly
// opposite the previous one, turned by up to `randomness` degrees, scaled per axis by the strength and, with
// fade-out, by how much of the shake remains.

void Tween::BeginShake() {
  // vibrato_ counts waypoints per second: 10 over 0.5 seconds gives 5 segments. At least two are
  // needed, since the last point is the rest pose and a single segment would not move at all.
  segments_ = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato_) * duration_)));
  segment_ = -1;
  segFrom_ = segTo_ = {};
  lastDir_ = {};
  SceneObject* o = target_.Get();
  // The written pose starts equal to the base, so ShakeTo can recognise a change made by anyone
  // else.
  basePos_ = writtenPos_ = o->LocalPosition();
  baseRot_ = writtenRot_ = o->LocalRotation();
  shakeOffset_ = {};
}

Vec3 Tween::ShakePoint(int k) {
  // The first and last points are zero offsets, so each pass leaves from rest and returns to it.
  if (k <= 0 || k >= segments_) return {};
  Vec3 dir;
  // lastDir_ is either zero or of unit length, so this only asks whether there is a previous
  // direction.
  if (lastDir_.SqrLength() < 0.5f) {
    dir = RandomUnit(rng_);
  } else {
    Vec3 back = -lastDir_;
    // The axis is perpendicular to back, so the angle drawn below is the full deviation from
    // straight back. The length tests catch a random vector parallel to back, whose cross product
    // has no direction.
    Vec3 axis = Vec3::Cross(back, RandomUnit(rng_)).Normalized();
    if (axis.SqrLength() < 0.5f) axis = Vec3::Cross(back, Vec3::Up()).Normalized();
    if (axis.SqrLength() < 0.5f) axis = Vec3::Right();
    float angle = randomness_ > 0 ? rng_.Range(-randomness_, randomness_) : 0.f;
    dir = (Quat::AngleAxis(angle, axis) * back).Normalized();
  }
  lastDir_ = dir;
  // With 5 segments the first waypoint keeps 0.8 of the strength and the fourth 0.2.
  float factor = fadeOut_ ? static_cast<float>(segments_ - k) / static_cast<float>(segments_) : 1.f;
  return Vec3::Scale(dir, strength_) * factor;
}

void Tween::ApplyShake(float p) {
  float scaled = p * static_cast<float>(segments_);
  // The min keeps p = 1 in the last segment. At p = 0.5 with 5 segments, scaled is 2.5, so segment
  // 2 is half done.
  int s = std::min(segments_ - 1, static_cast<int>(std::floor(scaled)));
  // Waypoints skipped by a long frame are still generated in order, because each depends on the
  // direction before it. Within a pass the path is therefore the same at any frame rate.
  while (segment_ < s) {
    ++segment_;
    segFrom_ = segTo_;
    segTo_ = ShakePoint(segment_ + 1);
  }
  float f = std::clamp(scaled - static_cast<float>(s), 0.f, 1.f);
  ShakeTo(Vec3::LerpUnclamped(segFrom_, segTo_, f));
}

void Tween::ShakeTo(Vec3 offset) {
  SceneObject* o = target_.Get();
  // At rest the base is written as it is, so no arithmetic on a zero offset can disturb the final
  // pose.
  bool rest = offset == Vec3{};
  if (kind_ == TweenKind::ShakePosition) {
    Vec3 cur = o->LocalPosition();
    if (!(cur == writtenPos_)) basePos_ += cur - writtenPos_;  // someone else moved it: keep that
    writtenPos_ = rest ? basePos_ : basePos_ + offset;
    o->SetLocalPosition(writtenPos_);
  } else {
    Quat cur = o->LocalRotation();
    // The offset was applied on the right, so multiplying by its inverse on the right recovers the
    // new base after someone else turned the object. shakeOffset_ must still hold the previous
    // offset here, which is why it is updated last.
    if (!(cur == writtenRot_)) baseRot_ = (cur * Quat::Euler(shakeOffset_).Inverse()).Normalized();
    writtenRot_ = rest ? baseRot_ : (baseRot_ * Quat::Euler(offset)).Normalized();
    o->SetLocalRotation(writtenRot_);
  }
  shakeOffset_ = offset;
}

// ---- the system ----

TweenSystem::TweenSystem() {
  active_.reserve(256);
  free_.reserve(256);
  storage_.reserve(256);
  Engine* e = Engine::Current();
  // Seeding from the configuration repeats the same shakes for the same seed and order of starts.
  rng_.Seed((e ? e->Config().seed : 0) ^ 0x7457454E53ull);
}

TweenSystem::~TweenSystem() = default;

void TweenSystem::LateUpdate() { Tick(Time::DeltaTime(), Time::UnscaledDeltaTime()); }

Tween* TweenSystem::Acquire(TweenKind kind, SceneObject* target, float duration) {
  Tween* t;
  if (free_.empty()) {
    // Grown in batches, at least doubling, so that a race in which ever more run at once reaches its
    // high-water mark in a few frames rather than one allocation in each frame that passes the last one.
    const size_t batch = std::max<size_t>(32, storage_.size());
    for (size_t i = 0; i < batch; ++i) {
      // Each tween is allocated separately, so the pointers in active_ and free_ stay valid when
      // storage_ grows.
      storage_.push_back(std::make_unique<Tween>());
      free_.push_back(storage_.back().get());
    }
  }
  t = free_.back();
  free_.pop_back();
  t->Reset();
  t->system_ = this;
  // A reused object gets a new id, so IsActive with the old id does not mistake the new tween for
  // the old one.
  t->id_ = nextId_++;
  t->kind_ = kind;
  t->state_ = Tween::State::Waiting;
  t->target_ = Handle<SceneObject>(target);
  // A negative, infinite or NaN duration becomes zero, and the tween finishes on its first advance
  // after the delay unless it loops endlessly.
  t->duration_ = std::isfinite(duration) ? std::max(0.f, duration) : 0.f;
  active_.push_back(t);
  return t;
}

// Returns a tween even for a null target or one without the needed interface, so callers can chain
// settings without a check. The next Tick then drops it without calling its completion callback.
Tween* TweenSystem::Start(TweenKind kind, SceneObject* target, Vec4 to, float duration) {
  Tween* t = Acquire(kind, target, duration);
  t->to_ = to;
  if (target) {
    if (kind == TweenKind::Fade || kind == TweenKind::Colour) t->tint_ = FindTintable(target);
    if (kind == TweenKind::AnchorPos) t->anchored_ = FindAnchoredTarget(target);
  }
  return t;
}

Tween* TweenSystem::StartShake(TweenKind kind, SceneObject* target, float duration, Vec3 strength, int vibrato,
                               float randomness, bool fadeOut) {
  Tween* t = Acquire(kind, target, duration);
  t->ease_ = Ease::Linear;
  t->strength_ = strength;
  t->vibrato_ = std::max(0, vibrato);
  t->randomness_ = std::clamp(randomness, 0.f, 180.f);
  t->fadeOut_ = fadeOut;
  // Each shake draws from its own generator, so shakes running together do not alter each other's
  // paths.
  t->rng_.Seed(rng_.Next());
  return t;
}

void TweenSystem::Tick(float dt, float unscaledDt) {
  ticking_ = true;
  // Tweens started during this pass (from completion callbacks) first advance next frame.
  size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    // Indexed afresh on each step, since a callback may append to active_ and move its storage.
    Tween* t = active_[i];
    if (t->state_ == Tween::State::Dead) continue;
    if (!t->TargetAlive()) {
      // A vanished target ends the tween without completing it.
      t->Finish(false);
      continue;
    }
    t->Advance(t->ignoreTimeScale_ ? unscaledDt : dt);
  }
  ticking_ = false;
  // Waits until the pass is over, because removing entries earlier would shift the ones still to
  // be visited.
  Compact();
}

// Live tweens keep their starting order, so when two drive the same value the one started later
// writes last and wins.
void TweenSystem::Compact() {
  size_t w = 0;
  for (size_t i = 0; i < active_.size(); ++i) {
    Tween* t = active_[i];
    if (t->state_ == Tween::State::Dead) {
      t->Reset();
      free_.push_back(t);
    } else {
      active_[w++] = t;
    }
  }
  active_.resize(w);
}

int TweenSystem::Kill(SceneObject* target, bool complete) {
  if (!target) return 0;
  // The size is read again on each step, so a tween that a callback starts on the same target is
  // killed by this call as well.
  int n = 0;
  // Index loop: a completion callback may start new tweens.
  for (size_t i = 0; i < active_.size(); ++i) {
    Tween* t = active_[i];
    if (t->state_ != Tween::State::Dead && t->target_.Get() == target) {
      t->Kill(complete);
      ++n;
    }
  }
  return n;
}

int TweenSystem::KillAll(bool complete) {
  int n = 0;
  for (size_t i = 0; i < active_.size(); ++i)
    if (active_[i]->state_ != Tween::State::Dead) {
      active_[i]->Kill(complete);
      ++n;
    }
  return n;
}

bool TweenSystem::IsActive(TweenId id) const {
  // A finished tween keeps its id until Compact, hence the test of its state and not just its
  // presence.
  for (const Tween* t : active_)
    if (t->id_ == id) return t->state_ != Tween::State::Dead;
  return false;
}

bool TweenSystem::IsTweening(const SceneObject* target) const {
  if (!target) return false;
  for (const Tween* t : active_)
    if (t->state_ != Tween::State::Dead && t->target_.Get() == target) return true;
  return false;
}

int TweenSystem::ActiveCount() const {
  int n = 0;
  for (const Tween* t : active_)
    if (t->state_ != Tween::State::Dead) ++n;
  return n;
}

// ---- the start API ----

namespace {
Tween* StartChecked(const char* what, TweenKind kind, SceneObject* obj, Vec4 to, float duration,
                    std::uint8_t axes = 7) {
  TweenSystem& sys = Tweens::System();
  if (!obj) Log::Warning(std::string("Tweens::") + what + ": no target object; the tween does nothing");
  // Started even after a warning, to give the caller something to chain on.
  Tween* t = sys.Start(kind, obj, to, duration);
  t->SetAxes(axes);
  if (obj && (kind == TweenKind::Fade || kind == TweenKind::Colour) && !FindTintable(obj))
    Log::Warning(std::string("Tweens::") + what + ": " + obj->Path() + " has no colour; the tween does nothing");
  if (obj && kind == TweenKind::AnchorPos && !FindAnchoredTarget(obj))
    Log::Warning(std::string("Tweens::") + what + ": " + obj->Path() +
                 " has no anchored position; the tween does nothing");
  return t;
}
}  // namespace

TweenSystem& Tweens::System() { return Engine::Get().GetSystem<TweenSystem>(); }

Tween* Tweens::Scale(SceneObject* obj, Vec3 to, float d) { return StartChecked("Scale", TweenKind::Scale, obj, ToVec4(to), d); }
Tween* Tweens::Move(SceneObject* obj, Vec3 to, float d) { return StartChecked("Move", TweenKind::Move, obj, ToVec4(to), d); }
// The mask of 1 writes only x, so the zeros given for y and z are never applied.
Tween* Tweens::MoveX(SceneObject* obj, float x, float d) { return StartChecked("MoveX", TweenKind::Move, obj, {x, 0, 0, 0}, d, 1); }
Tween* Tweens::MoveY(SceneObject* obj, float y, float d) { return StartChecked("MoveY", TweenKind::Move, obj, {0, y, 0, 0}, d, 2); }
Tween* Tweens::MoveZ(SceneObject* obj, float z, float d) { return StartChecked("MoveZ", TweenKind::Move, obj, {0, 0, z, 0}, d, 4); }
Tween* Tweens::LocalMove(SceneObject* obj, Vec3 to, float d) {
  return StartChecked("LocalMove", TweenKind::LocalMove, obj, ToVec4(to), d);
}
Tween* Tweens::LocalMoveX(SceneObject* obj, float x, float d) {
  return StartChecked("LocalMoveX", TweenKind::LocalMove, obj, {x, 0, 0, 0}, d, 1);
}
Tween* Tweens::LocalMoveY(SceneObject* obj, float y, float d) {
  return StartChecked("LocalMoveY", TweenKind::LocalMove, obj, {0, y, 0, 0}, d, 2);
}
Tween* Tweens::Rotate(SceneObject* obj, Vec3 e, float d) { return StartChecked("Rotate", TweenKind::Rotate, obj, ToVec4(e), d); }
Tween* Tweens::LocalRotate(SceneObject* obj, Vec3 e, float d) {
  return StartChecked("LocalRotate", TweenKind::LocalRotate, obj, ToVec4(e), d);
}
Tween* Tweens::Fade(SceneObject* obj, float alpha, float d) {
  return StartChecked("Fade", TweenKind::Fade, obj, {alpha, 0, 0, 0}, d);
}
Tween* Tweens::ToColour(SceneObject* obj, Color c, float d) {
  return StartChecked("ToColour", TweenKind::Colour, obj, {c.r, c.g, c.b, c.a}, d);
}
Tween* Tweens::AnchorPos(SceneObject* obj, Vec2 p, float d) {
  // The mask of 3 covers x and y, the two components an anchored position has.
  return StartChecked("AnchorPos", TweenKind::AnchorPos, obj, {p.x, p.y, 0, 0}, d, 3);
}

Tween* Tweens::ShakePosition(SceneObject* obj, float duration, Vec3 strength, int vibrato, float randomness,
                             bool fadeOut) {
  if (!obj) Log::Warning("Tweens::ShakePosition: no target object; the tween does nothing");
  // Shakes ignore the axis mask; a zero component in strength is what keeps an axis still.
  return System().StartShake(TweenKind::ShakePosition, obj, duration, strength, vibrato, randomness, fadeOut);
}

Tween* Tweens::ShakeRotation(SceneObject* obj, float duration, Vec3 strength, int vibrato, float randomness,
                             bool fadeOut) {
  if (!obj) Log::Warning("Tweens::ShakeRotation: no target object; the tween does nothing");
  return System().StartShake(TweenKind::ShakeRotation, obj, duration, strength, vibrato, randomness, fadeOut);
}

int Tweens::Kill(SceneObject* obj, bool complete) {
  // Works without an engine or tween system, returning 0, so it can be called during teardown.
  // System() has no such check.
  Engine* e = Engine::Current();
  TweenSystem* s = e ? e->FindSystem<TweenSystem>() : nullptr;
  return s ? s->Kill(obj, complete) : 0;
}

bool Tweens::IsActive(TweenId id) {
  Engine* e = Engine::Current();
  TweenSystem* s = e ? e->FindSystem<TweenSystem>() : nullptr;
  return s && s->IsActive(id);
}

bool Tweens::IsTweening(const SceneObject* obj) {
  Engine* e = Engine::Current();
  TweenSystem* s = e ? e->FindSystem<TweenSystem>() : nullptr;
  return s && s->IsTweening(obj);
}

}  // namespace engine
