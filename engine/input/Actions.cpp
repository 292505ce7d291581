// The mapping tables from keys and controller buttons to actions, and the shaping of the steering axis.
#include "engine/input/Actions.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct KeyMap {
  Key key;
  Action action;
};
constexpr KeyMap kKeys[] = {
    {Key::Space, Action::Start},   {Key::Return, Action::Start}, {Key::Space, Action::Confirm},
    {Key::Return, Action::Confirm}, {Key::Escape, Action::Back}, {Key::P, Action::Pause},
};
constexpr Key kSteerLeft[] = {Key::Left, Key::A};
constexpr Key kSteerRight[] = {Key::Right, Key::D};

struct PadMap {
  PadButton button;
  Action action;
};
constexpr PadMap kPadButtons[] = {
    {PadButton::South, Action::Start}, {PadButton::South, Action::Confirm},
    {PadButton::East, Action::Back},   {PadButton::Start, Action::Pause},
};

int Direction(bool left, bool right) { return (right ? 1 : 0) - (left ? 1 : 0); }

}  // namespace

float InputActions::ShapeStick(float raw, const SteerTuning& t) {
  const float travel = std::fabs(std::clamp(raw, -1.f, 1.f));
  if (travel <= t.deadZone) return 0;
  const float past = (travel - t.deadZone) / (1 - t.deadZone);
  return std::copysign(std::pow(past, t.curve), raw);
}

// A digital direction builds up over the ramp, so a tap turns a little and a hold turns fully; letting go or
// turning the other way starts again from nothing.
float InputActions::Ramp(float level, int target) const {
  if (target == 0 || level * static_cast<float>(target) < 0) level = 0;
  if (target == 0) return 0;
  const float step = 1.f / static_cast<float>(std::max(1, tuning_.keyRampFrames));
  return std::clamp(level + step * static_cast<float>(target), -1.f, 1.f);
}

void InputActions::Update(const InputState& in) {
  // A release seen last frame ends that press's consumption.
  for (int a = 0; a < static_cast<int>(Action::Count); ++a)
    if (released_[a]) consumed_[a] = false;
  std::fill(std::begin(pressed_), std::end(pressed_), false);
  std::fill(std::begin(released_), std::end(released_), false);
  for (const KeyMap& m : kKeys) {
    if (in.KeyDown(m.key)) pressed_[static_cast<int>(m.action)] = true;
    if (in.KeyUp(m.key)) released_[static_cast<int>(m.action)] = true;
  }

  bool left = false, right = false;
  for (Key k : kSteerLeft) left = left || in.KeyHeld(k);
  for (Key k : kSteerRight) right = right || in.KeyHeld(k);
  keyLevel_ = Ramp(keyLevel_, Direction(left, right));

  bool padLeft = false, padRight = false;
  float stick = 0;
  for (const Pad& pad : in.Pads()) {
    for (const PadMap& m : kPadButtons) {
      if (pad.down[static_cast<int>(m.button)]) pressed_[static_cast<int>(m.action)] = true;
      if (pad.up[static_cast<int>(m.button)]) released_[static_cast<int>(m.action)] = true;
    }
    padLeft = padLeft || pad.held[static_cast<int>(PadButton::DpadLeft)];
    padRight = padRight || pad.held[static_cast<int>(PadButton::DpadRight)];
    const float shaped = ShapeStick(pad.axes[static_cast<int>(PadAxis::LeftX)], tuning_);
    if (std::fabs(shaped) > std::fabs(stick)) stick = shaped;
  }
  padLevel_ = Ramp(padLevel_, Direction(padLeft, padRight));

  // The strongest device steers.
  axis_ = keyLevel_;
  for (float v : {padLevel_, stick})
    if (std::fabs(v) > std::fabs(axis_)) axis_ = v;
}

}  // namespace engine
