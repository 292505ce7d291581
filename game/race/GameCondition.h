// GameCondition: the race state that the controller holds in GameKernel::Gc and that every racer, obstacle,
// pickup and camera effect reads each frame to decide whether it moves.
#pragma once
#include <cstdint>

enum class GameCondition : std::int32_t {
  main = 0,         // main menu; the course is not built
  mainGo_Game = 1,  // start requested; the whole course is built in this one frame
  Count_down = 2,   // start countdown; racers stand still
  Game = 3,         // race in progress
  Resuscitate = 4,  // crashed, the revive offer is shown; everything stands still
  GameOver = 5,     // crashed with no revive left
  GameWin = 6,      // crossed the finish line; AI racers keep moving
};
