// The race's pause: the pause action (P, a controller's Start), the back action, or the window losing the
// focus during the countdown or the race pauses the game and shows the pause card, whose Resume and Quit to
// menu buttons end it. It runs while the game is paused; the race's own behaviours do not.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

class RacePause : public engine::Behaviour {
 public:
  engine::SceneObject* Card_gb = nullptr;  // the pause card, scene

  bool RunsWhilePaused() const override { return true; }
  void Update() override;
  void OnApplicationFocus(bool focused) override;
  void OnDestroy() override;

  // The card's buttons.
  void Resume继续();
  void QuitToMenu回到菜单();

  void Pause();
  bool Paused() const { return paused_; }

 private:
  static bool Racing();
  bool paused_ = false;
};
