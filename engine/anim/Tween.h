// Tweens: time-based changes of an object's scale, position, rotation, colour, alpha or anchored position,
// and shakes of its position or rotation. Start one through Tweens (Tweens::Scale(obj, to, 1)->SetEase(..)),
// the TweenSystem owns and recycles them and advances them in the late work of every frame (order 100,
// before the animation controllers), in scaled time unless told otherwise.
//
// A Tween* is for configuring the tween right after it starts and while it is known to run. Once the tween
// completes or is killed its storage is reused for a later tween; keep Id() and ask Tweens::IsActive(id)
// when you need to know later. Tweens of destroyed objects (or destroyed widgets) die quietly.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/AnimTargets.h"
#include "engine/anim/Ease.h"
#include "engine/core/Handle.h"
#include "engine/core/System.h"
#include "engine/math/Math.h"
#include "engine/random/Random.h"
#include "engine/resources/Assets.h"

namespace engine {

class SceneObject;
class TweenSystem;

using TweenId = std::uint64_t;

// Restart jumps back to the start value on each loop; Yoyo plays every other loop backwards (two loops make
// one there-and-back); Incremental carries on from where the last loop ended.
enum class LoopType { Restart, Yoyo, Incremental };

enum class TweenKind : std::uint8_t {
  Scale,          // local scale
  Move,           // world position
  LocalMove,      // local position
  Rotate,         // world Euler angles, each axis the short way round
  LocalRotate,    // local Euler angles, each axis the short way round
  Fade,           // alpha of the object's Tintable
  Colour,         // colour of the object's Tintable
  AnchorPos,      // anchored position of the object's AnchoredTarget
  ShakePosition,  // local position
  ShakeRotation,  // local rotation (strength in degrees)
};

class Tween {
 public:
  Tween* SetEase(Ease e);
  // loops: how many times to play (1 once, -1 for ever); 0 is taken as 1.
  Tween* SetLoops(int loops, LoopType type = LoopType::Restart);
  // Seconds to wait before starting; the start value is read when the wait is over.
  Tween* SetDelay(float seconds);
  // Called once when the last loop ends (or on a kill that completes); never for an infinite tween that runs.
  Tween* OnComplete(std::function<void()> fn);
  // Starts from this value instead of the current one (components as for the tween's kind).
  Tween* From(Vec3 v);
  Tween* From(float v) { return From(Vec3(v, v, v)); }
  Tween* From(Color c);
  // Advance in real (unscaled) time, so the tween runs while the game is paused by a time scale of 0.
  Tween* SetIgnoreTimeScale(bool ignore);
  // Only these components of a vector value are written (bit 0 x, bit 1 y, bit 2 z); Tweens::MoveX uses it.
  Tween* SetAxes(std::uint8_t mask);

  // Stops it; with complete the value jumps to its end and the completion callback runs.
  void Kill(bool complete = false);

  TweenId Id() const { return id_; }
  bool IsActive() const { return state_ != State::Dead; }
  bool IsPlaying() const { return state_ == State::Running; }
  TweenKind Kind() const { return kind_; }
  SceneObject* Target() const { return target_.Get(); }
  float Duration() const { return duration_; }
  int CompletedLoops() const { return completedLoops_; }

 private:
  friend class TweenSystem;
  enum class State : std::uint8_t { Waiting, Running, Dead };

  void Reset();
  bool TargetAlive() const;
  void Begin();                        // reads the start value (after the delay)
  void Advance(float dt);
  void ApplyProgress(float p, bool backward);
  void ApplyEnd();                     // the value at the end of the last loop played
  void Finish(bool callComplete);
  Vec4 Read() const;
  void Write(Vec4 v);
  // Shakes
  void BeginShake();
  void ApplyShake(float p);
  void ShakeTo(Vec3 offset);
  Vec3 ShakePoint(int k);

  TweenSystem* system_ = nullptr;
  TweenId id_ = 0;
  TweenKind kind_ = TweenKind::Scale;
  State state_ = State::Dead;
  Handle<SceneObject> target_;
  InterfaceRef<Tintable> tint_;
  InterfaceRef<AnchoredTarget> anchored_;
  Vec4 from_{}, to_{};
  bool hasFrom_ = false;
  float duration_ = 0;
  float delay_ = 0;
  double elapsed_ = 0;
  int loops_ = 1;
  int completedLoops_ = 0;
  LoopType loopType_ = LoopType::Restart;
  Ease ease_ = Ease::OutQuad;
  bool ignoreTimeScale_ = false;
  std::uint8_t axes_ = 7;
  std::function<void()> onComplete_;
  // Shake state: the waypoints are drawn one segment ahead, so no buffer is needed.
  Vec3 strength_{};
  int vibrato_ = 10;
  float randomness_ = 90;
  bool fadeOut_ = true;
  int segments_ = 0;
  int segment_ = -1;
  Vec3 segFrom_{}, segTo_{}, lastDir_{};
  Vec3 basePos_{}, writtenPos_{}, shakeOffset_{};
  Quat baseRot_{}, writtenRot_{};
  RandomSource rng_;
};

class TweenSystem : public System {
 public:
  TweenSystem();
  ~TweenSystem() override;
  int Order() const override { return 100; }
  void LateUpdate() override;

  // A new tween of `kind` on `target` towards `to` (see TweenKind for what the components mean).
  Tween* Start(TweenKind kind, SceneObject* target, Vec4 to, float duration);
  Tween* StartShake(TweenKind kind, SceneObject* target, float duration, Vec3 strength, int vibrato,
                    float randomness, bool fadeOut);
  // Advances every tween by the given scaled and unscaled seconds (LateUpdate passes the frame's).
  void Tick(float dt, float unscaledDt);

  int Kill(SceneObject* target, bool complete = false);
  int KillAll(bool complete = false);
  bool IsActive(TweenId id) const;
  bool IsTweening(const SceneObject* target) const;
  int ActiveCount() const;
  size_t AllocatedCount() const { return storage_.size(); }
  // Seeds the source the shakes draw from (by default derived from the engine's seed).
  void SeedShakes(std::uint64_t seed) { rng_.Seed(seed); }

 private:
  friend class Tween;
  Tween* Acquire(TweenKind kind, SceneObject* target, float duration);
  void Compact();

  std::vector<std::unique_ptr<Tween>> storage_;
  std::vector<Tween*> active_;
  std::vector<Tween*> free_;
  TweenId nextId_ = 1;
  bool ticking_ = false;
  RandomSource rng_;
};

// The start API. Each returns the new tween for chaining; a null target logs a warning and gives a tween that
// does nothing and ends at the next frame.
class Tweens {
 public:
  static Tween* Scale(SceneObject* obj, Vec3 to, float duration);
  static Tween* Scale(SceneObject* obj, float to, float duration) { return Scale(obj, Vec3(to, to, to), duration); }
  static Tween* Move(SceneObject* obj, Vec3 to, float duration);
  static Tween* MoveX(SceneObject* obj, float x, float duration);
  static Tween* MoveY(SceneObject* obj, float y, float duration);
  static Tween* MoveZ(SceneObject* obj, float z, float duration);
  static Tween* LocalMove(SceneObject* obj, Vec3 to, float duration);
  static Tween* LocalMoveX(SceneObject* obj, float x, float duration);
  static Tween* LocalMoveY(SceneObject* obj, float y, float duration);
  static Tween* Rotate(SceneObject* obj, Vec3 euler, float duration);
  static Tween* LocalRotate(SceneObject* obj, Vec3 euler, float duration);
  static Tween* Fade(SceneObject* obj, float alpha, float duration);
  static Tween* ToColour(SceneObject* obj, Color to, float duration);
  static Tween* AnchorPos(SceneObject* obj, Vec2 to, float duration);
  // Shakes: `vibrato` shakes per second, `randomness` in degrees (0: straight back and forth, 180: any way);
  // the shake ends exactly where it started unless something else moved the object meanwhile, in which case
  // that movement is kept.
  static Tween* ShakePosition(SceneObject* obj, float duration, Vec3 strength, int vibrato = 10,
                              float randomness = 90, bool fadeOut = true);
  static Tween* ShakePosition(SceneObject* obj, float duration, float strength, int vibrato = 10,
                              float randomness = 90, bool fadeOut = true) {
    return ShakePosition(obj, duration, Vec3(strength, strength, strength), vibrato, randomness, fadeOut);
  }
  static Tween* ShakeRotation(SceneObject* obj, float duration, Vec3 strength, int vibrato = 10,
                              float randomness = 90, bool fadeOut = true);
  static Tween* ShakeRotation(SceneObject* obj, float duration, float strength, int vibrato = 10,
                              float randomness = 90, bool fadeOut = true) {
    return ShakeRotation(obj, duration, Vec3(strength, strength, strength), vibrato, randomness, fadeOut);
  }

  // Kills every tween on obj; with complete each jumps to its end and calls back. Returns how many.
  static int Kill(SceneObject* obj, bool complete = false);
  static bool IsActive(TweenId id);
  static bool IsTweening(const SceneObject* obj);
  static TweenSystem& System();
};

}  // namespace engine
