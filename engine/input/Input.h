// The input state the game reads each frame: the pointer and its primary button, touches with finger id and
// phase, keys, typed text and acceleration. Backends write it: the SDL backend from window events, the
// scripted backend (tests, the autopilot) from queued events. Screen coordinates are pixels from the
// bottom-left corner, y up.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class Key : int {
  None = 0,
  Escape, Return, Space, Backspace, Tab, Delete,
  Left, Right, Up, Down,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

// One scripted input event, applied at the start of the frame it is due in.
struct InputEvent {
  enum class Type { PointerMove, PointerDown, PointerUp, KeyDown, KeyUp, Text, TouchBegin, TouchMove, TouchEnd,
                    Acceleration } type;
  Vec2 position;
  Key key = Key::None;
  int finger = 0;
  std::string text;
  Vec3 vector;
};

class InputState {
 public:
  // Reading
  Vec2 PointerPosition() const { return pointer_; }
  Vec2 PointerDelta() const { return pointer_ - lastPointer_; }
  bool PointerHeld() const { return held_; }
  bool PointerPressedThisFrame() const { return pressed_; }
  bool PointerReleasedThisFrame() const { return released_; }
  bool KeyHeld(Key k) const { return keys_[static_cast<int>(k)]; }
  bool KeyDown(Key k) const { return down_[static_cast<int>(k)]; }
  bool KeyUp(Key k) const { return up_[static_cast<int>(k)]; }
  const std::string& TypedText() const { return typed_; }
  const std::vector<Touch>& Touches() const { return touches_; }
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  Vec3 Acceleration() const { return accel_; }

  // Writing (backends)
  void BeginFrame();  // clears the per-frame edges, advances touch phases
  void Apply(const InputEvent& e);
  void SetPointer(Vec2 p) { pointer_ = p; }

  // Scripted events: queued now, applied at the start of the next frame (or the frame given).
  void Queue(InputEvent e, int framesFromNow = 0);
  void ApplyQueued();
  size_t QueuedCount() const { return queue_.size(); }

 private:
  Vec2 pointer_, lastPointer_;
  bool held_ = false, pressed_ = false, released_ = false;
  bool keys_[static_cast<int>(Key::Count)] = {};
  bool down_[static_cast<int>(Key::Count)] = {};
  bool up_[static_cast<int>(Key::Count)] = {};
  std::string typed_;
  std::vector<Touch> touches_;
  Vec3 accel_{0, 0, -1};
  struct Queued {
    InputEvent e;
    int delay;
  };
  std::vector<Queued> queue_;
};

// The running engine's input.
class Input {
 public:
  static InputState& State();
  static Vec2 PointerPosition() { return State().PointerPosition(); }
  static bool PointerHeld() { return State().PointerHeld(); }
  static bool PointerDown() { return State().PointerPressedThisFrame(); }
  static bool PointerUp() { return State().PointerReleasedThisFrame(); }
  static bool KeyHeld(Key k) { return State().KeyHeld(k); }
  static bool KeyDown(Key k) { return State().KeyDown(k); }
  static bool KeyUp(Key k) { return State().KeyUp(k); }
  static int TouchCount() { return State().TouchCount(); }
  static const Touch& GetTouch(int i) { return State().Touches()[i]; }
  static Vec3 Acceleration() { return State().Acceleration(); }
};

}  // namespace engine
