// The input actions: keys and controller buttons reach the same actions, a stick passes its dead zone and
// curve, a held direction ramps up, and a controller that leaves takes its input with it.
#include <gtest/gtest.h>

#include "engine/input/Actions.h"

using namespace engine;

namespace {

InputEvent KeyEv(InputEvent::Type t, Key k) {
  InputEvent e{};
  e.type = t;
  e.key = k;
  return e;
}

InputEvent PadEv(InputEvent::Type t, int pad, PadButton b = PadButton::South, PadAxis a = PadAxis::LeftX, float v = 0) {
  InputEvent e{};
  e.type = t;
  e.pad = pad;
  e.button = b;
  e.axis = a;
  e.value = v;
  return e;
}

struct Rig {
  InputState in;
  InputActions actions;
  // One frame with these events.
  void Frame(std::initializer_list<InputEvent> events) {
    in.BeginFrame();
    for (const auto& e : events) in.Apply(e);
    actions.Update(in);
  }
};

}  // namespace

TEST(Actions, KeysAndPadButtonsPressTheirActionsForOneFrame) {
  using T = InputEvent::Type;
  struct Case {
    InputEvent down;
    std::vector<Action> actions;
  } cases[] = {
      {KeyEv(T::KeyDown, Key::Space), {Action::Start, Action::Confirm}},
      {KeyEv(T::KeyDown, Key::Return), {Action::Start, Action::Confirm}},
      {KeyEv(T::KeyDown, Key::Escape), {Action::Back}},
      {KeyEv(T::KeyDown, Key::P), {Action::Pause}},
      {KeyEv(T::KeyDown, Key::X), {}},
      {PadEv(T::PadButtonDown, 7, PadButton::South), {Action::Start, Action::Confirm}},
      {PadEv(T::PadButtonDown, 7, PadButton::East), {Action::Back}},
      {PadEv(T::PadButtonDown, 7, PadButton::Start), {Action::Pause}},
      {PadEv(T::PadButtonDown, 7, PadButton::North), {}},
  };
  for (const Case& c : cases) {
    Rig r;
    r.Frame({PadEv(T::PadAdded, 7)});
    r.Frame({c.down});
    for (int a = 0; a < static_cast<int>(Action::Count); ++a) {
      const bool want = std::find(c.actions.begin(), c.actions.end(), static_cast<Action>(a)) != c.actions.end();
      EXPECT_EQ(r.actions.Pressed(static_cast<Action>(a)), want) << "action " << a << " key " << static_cast<int>(c.down.key)
                                                                 << " button " << static_cast<int>(c.down.button);
    }
    r.Frame({});  // still held: pressed once only
    for (int a = 0; a < static_cast<int>(Action::Count); ++a) EXPECT_FALSE(r.actions.Pressed(static_cast<Action>(a)));
  }
}

TEST(Actions, AStickPassesItsDeadZoneAndCurve) {
  const SteerTuning t;
  EXPECT_EQ(InputActions::ShapeStick(0.f, t), 0.f);
  EXPECT_EQ(InputActions::ShapeStick(t.deadZone, t), 0.f);
  EXPECT_EQ(InputActions::ShapeStick(-t.deadZone * 0.9f, t), 0.f);
  EXPECT_FLOAT_EQ(InputActions::ShapeStick(1.f, t), 1.f);
  EXPECT_FLOAT_EQ(InputActions::ShapeStick(-1.f, t), -1.f);
  EXPECT_FLOAT_EQ(InputActions::ShapeStick(2.f, t), 1.f);
  // Half way past the dead zone steers less than half: fine control near the centre, monotonic to full.
  const float half = InputActions::ShapeStick(t.deadZone + (1 - t.deadZone) / 2, t);
  EXPECT_GT(half, 0.f);
  EXPECT_LT(half, 0.5f);
  float last = 0;
  for (float raw = t.deadZone; raw <= 1.f; raw += 0.05f) {
    const float v = InputActions::ShapeStick(raw, t);
    EXPECT_GE(v, last);
    last = v;
  }
}

TEST(Actions, AHeldDirectionRampsAndTheStrongestDeviceSteers) {
  using T = InputEvent::Type;
  Rig r;
  const int ramp = r.actions.Tuning().keyRampFrames;
  r.Frame({KeyEv(T::KeyDown, Key::A)});
  EXPECT_FLOAT_EQ(r.actions.SteerAxis(), -1.f / static_cast<float>(ramp));
  for (int i = 2; i <= ramp + 3; ++i) r.Frame({});
  EXPECT_FLOAT_EQ(r.actions.SteerAxis(), -1.f);
  EXPECT_FLOAT_EQ(r.actions.SteerPixels(), -r.actions.Tuning().fullDragPixels);
  // Both directions held cancel; letting go stops at once.
  r.Frame({KeyEv(T::KeyDown, Key::Right)});
  EXPECT_EQ(r.actions.SteerAxis(), 0.f);
  r.Frame({KeyEv(T::KeyUp, Key::A)});
  EXPECT_FLOAT_EQ(r.actions.SteerAxis(), 1.f / static_cast<float>(ramp)) << "turning the other way starts afresh";
  r.Frame({KeyEv(T::KeyUp, Key::Right)});
  EXPECT_EQ(r.actions.SteerAxis(), 0.f);

  // A stick pushed fully left beats a key's first frame to the right; the d-pad ramps like a key.
  r.Frame({PadEv(T::PadAdded, 3), PadEv(T::PadAxisMove, 3, PadButton::South, PadAxis::LeftX, -1.f),
           KeyEv(T::KeyDown, Key::D)});
  EXPECT_FLOAT_EQ(r.actions.SteerAxis(), -1.f);
  r.Frame({PadEv(T::PadAxisMove, 3, PadButton::South, PadAxis::LeftX, 0.1f), KeyEv(T::KeyUp, Key::D),
           PadEv(T::PadButtonDown, 3, PadButton::DpadRight)});
  EXPECT_FLOAT_EQ(r.actions.SteerAxis(), 1.f / static_cast<float>(ramp)) << "a stick in its dead zone is at rest";
  // The controller leaves while held: nothing of it steers any more, and a second one is read on its own.
  r.Frame({PadEv(T::PadRemoved, 3)});
  EXPECT_EQ(r.actions.SteerAxis(), 0.f);
  EXPECT_TRUE(r.in.Pads().empty());
  r.Frame({PadEv(T::PadAxisMove, 3, PadButton::South, PadAxis::LeftX, 1.f)});
  EXPECT_EQ(r.actions.SteerAxis(), 0.f) << "an axis of an unknown controller is ignored";
  r.Frame({PadEv(T::PadAdded, 4), PadEv(T::PadAxisMove, 4, PadButton::South, PadAxis::LeftX, 1.f)});
  EXPECT_FLOAT_EQ(r.actions.SteerAxis(), 1.f);
}
