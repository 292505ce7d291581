// GameGlobalInit: the game's own part of start-up, run once by the framework's start-up behaviour: the
// language, the publisher, the ad identifiers (placeholders in this build) and the ad orchestrator.
#pragma once
#include <cstdint>

class GameGlobalInit {
 public:
  static bool sIsInited;
  static void Init();
  // Hands Init to the framework's start-up sequence; the game calls it before its first scene loads.
  static void Install();

 private:
  static std::uint64_t sInitedEngine;
};
