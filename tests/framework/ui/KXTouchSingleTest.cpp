// Touch and tilt: the conversion of screen pixels to reference units on screens of several shapes; following
// the mouse and one finger; a second finger taking over; a callback ending a gesture; only the newest
// scene's component taking a new gesture; and the tilt latches with their minimum hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/device/Device.h"
#include "engine/ui/UIDriver.h"
#include "framework/ui/KXAcceleration.h"
#include "framework/ui/KXTouchSingle.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
Touch At(Vec2 p, TouchPhase phase = TouchPhase::Began, Vec2 delta = {}) {
  Touch t;
  t.position = p;
  t.deltaPosition = delta;
  t.phase = phase;
  return t;
}

InputEvent TouchEvent(InputEvent::Type type, int finger, Vec2 p) {
  InputEvent e{};
  e.type = type;
  e.position = p;
  e.finger = finger;
  return e;
}

// A scene whose KXTouchSingle writes every report it gets as "Phase, x, .., y, .. d(dx,dy)".
struct TouchWorld {
  TestWorld w;
  KXTouchSingle* touch = nullptr;
  std::vector<std::string> log;
  bool answer = true;

  TouchWorld() {
    w.LoadScene("touch", [&](Scene& s) { touch = s.CreateObject("Touch")->AddBehaviour<KXTouchSingle>(); });
    Listen(touch, log);
    w.Step();
  }
  void Listen(KXTouchSingle* t, std::vector<std::string>& into) {
    t->AddCallback([this, &into](const KXTouch& k) {
      char d[48];
      std::snprintf(d, sizeof d, " d(%.1f,%.1f)", static_cast<double>(k.DeltaPosition.x),
                    static_cast<double>(k.DeltaPosition.y));
      into.push_back(k.ToString() + d);
      return answer;
    });
  }
  void Queue(InputEvent e) { w.E().InputData().Queue(std::move(e)); }
  // At 450 x 800 the width stays 720: 1.6 units per pixel, from the centre (225, 400).
  static Vec2 Px(float ux, float uy) { return {225 + ux / 1.6f, 400 + uy / 1.6f}; }
};
}  // namespace

TEST(KXTouchSingle, ConvertsScreenPixelsToReferenceUnitsFromTheCentre) {
  struct Case { int w, h; Vec2 pixel, delta; Vec2 pos, dpos; };
  const Case cases[] = {
      {1080, 1920, {1080, 1920}, {0, 0}, {360, 640}, {0, 0}},   // 16:9: the width stays 720
      {1080, 1920, {0, 0}, {30, -15}, {-360, -640}, {20, -10}},
      {1080, 1920, {540, 960}, {0, 0}, {0, 0}, {0, 0}},
      {720, 1280, {720, 1280}, {0, 0}, {360, 640}, {0, 0}},     // exactly 16:9 counts as tall
      {1080, 2340, {1080, 2340}, {0, 0}, {360, 780}, {0, 0}},   // taller: width 720, more height
      {1200, 1600, {1200, 1600}, {10, 0}, {480, 640}, {8, 0}},  // squatter: the height stays 1280
      {1920, 1080, {1920, 1080}, {0, 0}, {1137.78f, 640}, {0, 0}},
  };
  TestWorld w;
  for (const Case& c : cases) {
    Device::SetScreenSize(c.w, c.h);
    KXTouch t = KXTouchSingle::ConvertScreenUITo2DUI(At(c.pixel, TouchPhase::Moved, c.delta));
    EXPECT_NEAR(t.Position.x, c.pos.x, 0.01f) << c.w << "x" << c.h;
    EXPECT_NEAR(t.Position.y, c.pos.y, 0.01f) << c.w << "x" << c.h;
    EXPECT_NEAR(t.DeltaPosition.x, c.dpos.x, 0.01f);
    EXPECT_NEAR(t.DeltaPosition.y, c.dpos.y, 0.01f);
  }
  EXPECT_EQ(KXTouchSingle::ConvertScreenUITo2DUI(At({0, 0}, TouchPhase::Stationary)).Phase, TouchPhase::Moved);
  EXPECT_EQ(KXTouchSingle::ConvertScreenUITo2DUI(At({0, 0}, TouchPhase::Canceled)).Phase, TouchPhase::Canceled);
  Device::SetScreenSize(450, 800);
  KXTouch k;
  k.Phase = TouchPhase::Moved;
  k.Position = {12.5f, -3};
  EXPECT_EQ(k.ToString(), "Moved, x, 12.5, y, -3.0");
}

TEST(KXTouchSingle, FollowsTheMouseFromPressToRelease) {
  TouchWorld t;
  auto pointer = [&](InputEvent::Type type, Vec2 units) {
    InputEvent e{};
    e.type = type;
    e.position = TouchWorld::Px(units.x, units.y);
    t.Queue(e);
    t.w.Step();
  };
  pointer(InputEvent::Type::PointerDown, {0, 0});
  pointer(InputEvent::Type::PointerMove, {50, -25});
  pointer(InputEvent::Type::PointerMove, {100, -50});
  EXPECT_EQ(t.log, (std::vector<std::string>{"Began, x, 0.0, y, 0.0 d(0.0,0.0)", "Moved, x, 50.0, y, -25.0 d(50.0,-25.0)",
                                             "Moved, x, 100.0, y, -50.0 d(50.0,-25.0)"}));
  EXPECT_TRUE(t.touch->IsFollowingMouse());
  // Held still: no report.
  t.w.Step(3);
  EXPECT_EQ(t.log.size(), 3u);
  pointer(InputEvent::Type::PointerUp, {100, -50});
  ASSERT_EQ(t.log.size(), 4u);
  EXPECT_EQ(t.log[3], "Ended, x, 100.0, y, -50.0 d(0.0,0.0)");
  EXPECT_FALSE(t.touch->IsFollowingMouse());
  // Moving with the button up reports nothing.
  pointer(InputEvent::Type::PointerMove, {0, 0});
  EXPECT_EQ(t.log.size(), 4u);
}

TEST(KXTouchSingle, FollowsOneFingerAndASecondFingerTakesOver) {
  TouchWorld t;
  t.Queue(TouchEvent(InputEvent::Type::TouchBegin, 3, TouchWorld::Px(0, 0)));
  t.w.Step();
  t.Queue(TouchEvent(InputEvent::Type::TouchMove, 3, TouchWorld::Px(16, 0)));
  t.w.Step();
  t.w.Step(2);  // the finger rests: nothing
  ASSERT_EQ(t.log, (std::vector<std::string>{"Began, x, 0.0, y, 0.0 d(0.0,0.0)", "Moved, x, 16.0, y, 0.0 d(16.0,0.0)"}));
  EXPECT_EQ(t.touch->FollowedFinger(), 3);
  // A second finger ends the first gesture where it last was and starts its own.
  t.Queue(TouchEvent(InputEvent::Type::TouchBegin, 7, TouchWorld::Px(-160, 320)));
  t.w.Step();
  ASSERT_EQ(t.log.size(), 4u);
  EXPECT_EQ(t.log[2], "Ended, x, 16.0, y, 0.0 d(0.0,0.0)");
  EXPECT_EQ(t.log[3], "Began, x, -160.0, y, 320.0 d(0.0,0.0)");
  EXPECT_EQ(t.touch->FollowedFinger(), 7);
  // The first finger is no longer heard; the second is, up to a cancel that counts as an end.
  t.Queue(TouchEvent(InputEvent::Type::TouchMove, 3, TouchWorld::Px(48, 0)));
  t.w.Step();
  EXPECT_EQ(t.log.size(), 4u);
  t.Queue(TouchEvent(InputEvent::Type::TouchMove, 7, TouchWorld::Px(-160, 336)));
  t.w.Step();
  ASSERT_EQ(t.log.size(), 5u);
  EXPECT_EQ(t.log[4], "Moved, x, -160.0, y, 336.0 d(0.0,16.0)");
  t.Queue(TouchEvent(InputEvent::Type::TouchEnd, 7, TouchWorld::Px(-160, 336)));
  t.w.Step();
  ASSERT_EQ(t.log.size(), 6u);
  EXPECT_EQ(t.log[5], "Ended, x, -160.0, y, 336.0 d(0.0,0.0)");
  EXPECT_FALSE(t.touch->IsFollowingTouch());
}

TEST(KXTouchSingle, ACallbackAnsweringFalseEndsTheGesture) {
  TouchWorld t;
  t.answer = false;
  t.Queue(TouchEvent(InputEvent::Type::TouchBegin, 1, TouchWorld::Px(0, 0)));
  t.w.Step();
  EXPECT_FALSE(t.touch->IsFollowingTouch());
  t.Queue(TouchEvent(InputEvent::Type::TouchMove, 1, TouchWorld::Px(32, 0)));
  t.w.Step();
  EXPECT_EQ(t.log.size(), 1u);  // the finger is still down, but no longer followed
  t.answer = true;
  UIDriver::Drag(TouchWorld::Px(0, 0), TouchWorld::Px(0, 16), 1);
  t.w.Step(3);
  ASSERT_EQ(t.log.size(), 4u);  // a new gesture (the mouse) is taken
  EXPECT_EQ(t.log[1], "Began, x, 0.0, y, 0.0 d(0.0,0.0)");
}

TEST(KXTouchSingle, OnlyTheNewestScenesComponentTakesANewGesture) {
  TouchWorld t;
  std::vector<std::string> top;
  t.w.E().Scenes().Register("popup", [&](Scene& s) { t.Listen(s.CreateObject("Touch")->AddBehaviour<KXTouchSingle>(), top); });
  t.w.E().Scenes().Load("popup", LoadMode::Additive);
  t.w.Step();
  t.Queue(TouchEvent(InputEvent::Type::TouchBegin, 2, TouchWorld::Px(0, 0)));
  UIDriver::TapAt(TouchWorld::Px(10, 10));
  t.w.Step(3);
  EXPECT_TRUE(t.log.empty());
  ASSERT_EQ(top.size(), 1u);  // the finger's gesture; a pointer press is not a second one
  EXPECT_EQ(top[0], "Began, x, 0.0, y, 0.0 d(0.0,0.0)");
}

TEST(KXAcceleration, LatchesHoldForAtLeastFourTenthsOfASecond) {
  TestWorld w;
  EXPECT_FALSE(KXAcceleration::IsLeft(20, 10));  // no accelerometer on the desktop: level
  EXPECT_FALSE(KXAcceleration::IsRight(20, 10));
  auto tilt = [&](float deg) {
    InputEvent e{};
    e.type = InputEvent::Type::Acceleration;
    e.vector = {KXAcceleration::DegreeToSin(deg), 0, -1};
    w.E().InputData().Queue(e);
    w.Step();
  };
  tilt(-30);  // 30 degrees to the left
  EXPECT_TRUE(KXAcceleration::IsLeft(20, 10));
  EXPECT_FALSE(KXAcceleration::IsRight(20, 10));
  tilt(0);
  for (int f = 0; f < 20; ++f) {  // a third of a second, level again: held
    EXPECT_TRUE(KXAcceleration::IsLeft(20, 10)) << f;
    w.Step();
  }
  w.Step(6);
  EXPECT_FALSE(KXAcceleration::IsLeft(20, 10));
  // Leaning right sets the other latch; a small lean back does not clear it, leaning left after the hold does.
  tilt(25);
  EXPECT_TRUE(KXAcceleration::IsRight(20, 10));
  tilt(15);
  w.Step(30);
  EXPECT_TRUE(KXAcceleration::IsRight(20, 10));
  tilt(-5);
  EXPECT_FALSE(KXAcceleration::IsRight(20, 10));

  EXPECT_NEAR(KXAcceleration::SinToDegree(0.5f), 30, 1e-3f);
  EXPECT_NEAR(KXAcceleration::SinToDegree(2), 90, 1e-3f);
  EXPECT_NEAR(KXAcceleration::DegreeToSin(30), 0.5f, 1e-5f);
  EXPECT_NEAR(KXAcceleration::DegreeToSin(-120), -1, 1e-5f);
}
