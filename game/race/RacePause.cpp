// Pausing and resuming a race through the engine's game pause, and the way back to the menu from it.
#include "game/race/RacePause.h"

#include "engine/Engine.h"
#include "engine/input/Actions.h"
#include "game/race/GameKernel.h"

bool RacePause::Racing() {
  const GameKernel* k = GameKernel::Find();
  return k && (k->Gc == GameCondition::Count_down || k->Gc == GameCondition::Game);
}

void RacePause::Pause() {
  if (paused_ || !Racing()) return;
  paused_ = true;
  engine::Engine::Get().SetGamePaused(true);
  if (Card_gb) Card_gb->SetActive(true);
}

void RacePause::Resume继续() {
  if (!paused_) return;
  paused_ = false;
  engine::Engine::Get().SetGamePaused(false);
  if (Card_gb) Card_gb->SetActive(false);
}

void RacePause::QuitToMenu回到菜单() {
  Resume继续();
  // As declining the revive does: the state first, then a fresh menu.
  if (GameKernel* k = GameKernel::Find()) k->Gc = GameCondition::main;
  engine::Engine::Get().Scenes().Load("main");
}

void RacePause::Update() {
  using engine::Action;
  using engine::Actions;
  // A back press that pauses or resumes is taken here: its release must not also ask to quit.
  if (!paused_) {
    if (Racing() && Actions::Pressed(Action::Back)) Actions::Consume(Action::Back);
    if (Actions::Pressed(Action::Pause) || Actions::Pressed(Action::Back)) Pause();
    return;
  }
  if (Actions::Pressed(Action::Back)) Actions::Consume(Action::Back);
  if (Actions::Pressed(Action::Pause) || Actions::Pressed(Action::Back) || Actions::Pressed(Action::Confirm))
    Resume继续();
}

void RacePause::OnApplicationFocus(bool focused) {
  if (!focused && !engine::Engine::Get().GetBackend().SteadyWindow()) Pause();
}

// A scene left while paused must not leave the next one paused.
void RacePause::OnDestroy() {
  if (paused_) engine::Engine::Get().SetGamePaused(false);
}
