// Start from the keyboard or a game controller; a name being typed keeps its Space and Return, including the
// Return that ends the typing.
#include "game/race/RaceActions.h"

#include <cstdint>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Actions.h"
#include "engine/ui/UISystem.h"
#include "game/race/GameKernel.h"

namespace race_actions {

void Read(GameKernel& kernel) {
  engine::Engine& e = engine::Engine::Get();
  // The frame an entry field last had the focus, per engine: the Return that ends typing loses the focus
  // before the race controller runs.
  static std::uint64_t engineSerial = 0;
  static std::int64_t focusedFrame = -1;
  const std::int64_t frame = engine::Time::FrameCount();
  if (engineSerial != e.Serial()) {
    engineSerial = e.Serial();
    focusedFrame = -1;
  }
  if (e.GetSystem<engine::UISystem>().Focused()) focusedFrame = frame;
  if (kernel.Gc != GameCondition::main || !engine::Actions::Pressed(engine::Action::Start)) return;
  if (focusedFrame >= frame - 1) return;
  kernel.GameStart点击了任意键();
}

}  // namespace race_actions
