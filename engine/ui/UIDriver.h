// Drives the interface the way a player would, for tests and the autopilot: taps a control found by its
// object path at the centre of its rectangle on screen, drags between two points over a number of frames,
// types text and presses keys. Everything goes through the scripted input queue, so the events take the same
// route through hit-testing and routing as real ones and take effect from the next frame.
#pragma once
#include <string>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/math/Math.h"

namespace engine {

class SceneObject;

class UIDriver {
 public:
  // The screen centre of the control's rectangle; false (with the reason) when it cannot be tapped: no such
  // active object, no rectangle, no canvas or not on screen.
  static bool ScreenCenterOf(std::string_view path, Vec2& out, std::string* error = nullptr);
  static bool ScreenCenterOf(const SceneObject* obj, Vec2& out, std::string* error = nullptr);
  // Press next frame, release the frame after.
  static bool Tap(std::string_view path, std::string* error = nullptr);
  static bool Tap(const SceneObject* obj, std::string* error = nullptr);
  static void TapAt(Vec2 screen);
  // Press at `from` next frame, move in `frames` even steps (at least 1), release at `to` after the last.
  static void Drag(Vec2 from, Vec2 to, int frames);
  // Whether a tap at the control's centre would reach the control or something inside it (nothing covers it).
  static bool IsTappable(std::string_view path);
  static void Type(std::string_view text);
  static void PressKey(Key key);
};

}  // namespace engine
