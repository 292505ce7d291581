// Routines: behaviour code that runs across frames and resumes after a wait. Written as C++ coroutines:
//   engine::Routine Blink() { co_await engine::WaitSeconds(1); ... co_await engine::NextFrame(); }
// Waits: scaled seconds, real seconds, the next frame, the end of the frame, a condition, or a custom wait.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

// A wait object the routine polls once per frame, after the per-frame callbacks.
class CustomWait {
 public:
  virtual ~CustomWait() = default;
  virtual bool KeepWaiting() = 0;
};

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Condition, Custom };

struct WaitState {
  WaitKind kind = WaitKind::None;
  double until = 0;  // scaled or real time at which the wait ends
  std::function<bool()> condition;
  CustomWait* custom = nullptr;
};

class Routine {
 public:
  struct promise_type {
    WaitState wait;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { Reset(); h_ = o.h_; o.h_ = {}; }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() { Reset(); }
  Handle Release() { Handle h = h_; h_ = {}; return h; }
  bool Valid() const { return static_cast<bool>(h_); }

 private:
  void Reset() { if (h_) h_.destroy(); h_ = {}; }
  Handle h_;
};

namespace detail {
double ScaledNow();
double RealNow();
template <WaitKind K>
struct SimpleAwait {
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w.kind = K;
    if constexpr (K == WaitKind::ScaledSeconds) w.until = ScaledNow() + seconds;
    if constexpr (K == WaitKind::RealSeconds) w.until = RealNow() + seconds;
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::SimpleAwait<WaitKind::ScaledSeconds> WaitSeconds(double s) { return {s}; }
inline detail::SimpleAwait<WaitKind::RealSeconds> WaitRealSeconds(double s) { return {s}; }
inline detail::SimpleAwait<WaitKind::NextFrame> NextFrame() { return {}; }
inline detail::SimpleAwait<WaitKind::EndOfFrame> WaitEndOfFrame() { return {}; }

struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition && condition(); }
  void await_suspend(Routine::Handle h) {
    auto& w = h.promise().wait;
    w.kind = WaitKind::Condition;
    w.condition = condition;
  }
  void await_resume() const noexcept {}
};

// co_await WaitFor(wait): resumes in the first frame in which wait.KeepWaiting() is false.
struct WaitFor {
  CustomWait& wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    auto& w = h.promise().wait;
    w.kind = WaitKind::Custom;
    w.custom = &wait;
  }
  void await_resume() const noexcept {}
};

using RoutineId = std::uint64_t;

}  // namespace engine
