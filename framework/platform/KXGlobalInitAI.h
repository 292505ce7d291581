// KXGlobalInitAI: the framework's start-up behaviour, placed in each of the game's scenes. The first instance
// in the life of the game runs the one-time initialisation (the shared components, the game's own settings,
// analytics, the cross-thread delayed calls, the start-up report and the resume hook); every instance turns
// the back key (Escape) into a quit confirmation. On the desktop YES ends the game cleanly with the save
// written out; the phone build sends the app to the background instead.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Behaviour.h"

class KXGlobalInitAI : public engine::Behaviour {
 public:
  static constexpr const char* KX_LIB_VERSION = "V109-2018-06-06";
  static constexpr const char* kShareComponents = "KXShareComponents";

  // The initialisation has run for this game (a new engine is a new life of the game, as a test's is).
  static bool sGlobalInit;

  // The game's settings hook (GameGlobalInit.Init), installed by the game before its first scene loads.
  static std::function<void()> sGameGlobalInit;
  // The platform services' parts of the sequence: the analytics SDKs' starts, the start-up report to the
  // publisher's server, and the report sent on each resume (tests put counters in their place).
  static std::function<void()> sStartAnalyticsSdks;
  static std::function<void()> sUploadStartupReport;
  static std::function<void()> sUploadResumeReport;

  // YES on the quit confirmation ends the game (the desktop); false sends the app to the background.
  static bool sQuitOnBack;

  void Awake() override;
  void Update() override;

  // The confirmation, as the back key opens it.
  static void AskToQuit();
  static bool GlobalInitDone();

 private:
  static std::uint64_t sGlobalInitEngine;
};
