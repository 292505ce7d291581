// The race controller's reading of the input actions: the start action starts a race from the menu, as the
// start control does.
#pragma once

class GameKernel;

namespace race_actions {

void Read(GameKernel& kernel);

}  // namespace race_actions
