// Input actions: what the game asks of the player's devices, above the devices themselves. A steering axis
// and the start, confirm, back and pause presses, read from the keyboard and the game controllers through
// mapping tables, so that a new device adds a mapping rather than a branch in the game. The pointer drag
// keeps steering through the pointer state; the axis is expressed as the drag that turns the racer as much.
#pragma once
#include "engine/input/Input.h"

namespace engine {

enum class Action : int { Start, Confirm, Back, Pause, Count };

struct SteerTuning {
  float deadZone = 0.2f;     // of a stick's travel: a resting stick drifts less than this
  float curve = 1.7f;        // past the dead zone the axis grows as travel^curve: fine near the centre
  int keyRampFrames = 6;     // a held key reaches full steer in this many frames; a tap nudges
  float fullDragPixels = 13; // full steer turns as a drag of this many pixels per frame does
};

class InputActions {
 public:
  // Reads this frame's devices; once per frame, after the events are in.
  void Update(const InputState& in);
  // -1 (left) to 1 (right), after the dead zone, the curve and the key ramp.
  float SteerAxis() const { return axis_; }
  // The axis as a horizontal drag, in screen pixels this frame.
  float SteerPixels() const { return axis_ * tuning_.fullDragPixels; }
  bool Pressed(Action a) const { return pressed_[static_cast<int>(a)]; }
  // Let go this frame, unless a reader took the press (Consume) to act on it already.
  bool Released(Action a) const { return released_[static_cast<int>(a)] && !consumed_[static_cast<int>(a)]; }
  // Takes this press for one reader: its release then reads as nothing.
  void Consume(Action a) { consumed_[static_cast<int>(a)] = true; }

  const SteerTuning& Tuning() const { return tuning_; }
  void SetTuning(const SteerTuning& t) { tuning_ = t; }
  // A stick's raw travel (-1..1) through the dead zone and the curve.
  static float ShapeStick(float raw, const SteerTuning& t);

 private:
  float Ramp(float level, int target) const;
  SteerTuning tuning_;
  float axis_ = 0, keyLevel_ = 0, padLevel_ = 0;
  bool pressed_[static_cast<int>(Action::Count)] = {};
  bool released_[static_cast<int>(Action::Count)] = {};
  bool consumed_[static_cast<int>(Action::Count)] = {};
};

// The running engine's actions.
class Actions {
 public:
  static InputActions& State();
  static float SteerAxis() { return State().SteerAxis(); }
  static float SteerPixels() { return State().SteerPixels(); }
  static bool Pressed(Action a) { return State().Pressed(a); }
  static bool Released(Action a) { return State().Released(a); }
  static void Consume(Action a) { State().Consume(a); }
};

}  // namespace engine
