// KXHourGlass: the full-screen busy indicator. ShowHourGlass puts up the template "KXHourGlassCanvas" (as the
// persistent object "KXHourGlass") and hides it by itself 10 s of real time later, unless another show or hide
// came in between; the behaviour turns its image clockwise once per CIRCLE_TIME seconds of real time, so it
// keeps turning while the game's time scale is 0.
#pragma once
#include "engine/core/Behaviour.h"

class KXHourGlass : public engine::Behaviour {
 public:
  static constexpr const char* kTemplate = "KXHourGlassCanvas";
  static constexpr const char* kObjectName = "KXHourGlass";
  static constexpr float kAutoHideSeconds = 10;

  float CIRCLE_TIME = 3.0f;
  float mAngle = 0;
  float lastTime = 0;
  static int thisShowTick;

  static void ShowHourGlass();
  static void HideHourGlass();

  void Start() override;
  void Update() override;
};
