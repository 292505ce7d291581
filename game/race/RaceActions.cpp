// Start from the keyboard or a game controller; a name being typed keeps its Space and Return.
#include "game/race/RaceActions.h"

#include "engine/Engine.h"
#include "engine/input/Actions.h"
#include "engine/ui/UISystem.h"
#include "game/race/GameKernel.h"

namespace race_actions {

void Read(GameKernel& kernel) {
  if (kernel.Gc != GameCondition::main || !engine::Actions::Pressed(engine::Action::Start)) return;
  if (engine::Engine::Get().GetSystem<engine::UISystem>().Focused()) return;
  kernel.GameStart点击了任意键();
}

}  // namespace race_actions
