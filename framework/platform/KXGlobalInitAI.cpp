// The one-time start-up sequence and the back key's quit confirmation.
#include "framework/platform/KXGlobalInitAI.h"

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/core/SceneObject.h"
#include "framework/config/KXLang.h"
#include "framework/config/KXResourcesKX.h"
#include "framework/core/KXMTDelayCallManager.h"
#include "framework/platform/KXAndroidClass.h"
#include "framework/platform/KXApplicationPause.h"
#include "framework/platform/KXInterface.h"
#include "framework/platform/KXMsg.h"
#include "framework/platform/analytics/KXAnalytics.h"
#include "framework/platform/analytics/KXTencentMTA.h"
#include "framework/platform/analytics/KXUMeng.h"
#include "framework/platform/analytics/_KXUploadInfo.h"

// Runs the start-up sequence once per engine and turns the back key into a quit confirmation.
// Awake looks for the shared object, creates it when absent, and only then tests whether the
// sequence has already run. The platform steps are replaceable function objects, run in a fixed
// order after the game's own hook. The last step joins the pause list, which reports each later
// resume.
bool KXGlobalInitAI::sGlobalInit = false;
// Serial of the engine the sequence ran for; the flag alone would stay true when a second engine
// is created in the same process.
std::uint64_t KXGlobalInitAI::sGlobalInitEngine = 0;
std::function<void()> KXGlobalInitAI::sGameGlobalInit;
std::function<void()> KXGlobalInitAI::sStartAnalyticsSdks = [] {
  KXTencentMTA::StartMTA();  // both start only under the Android binding
  KXUMeng::StartUMeng();
};
std::function<void()> KXGlobalInitAI::sUploadStartupReport = &_KXUploadInfo::UploadStartupEvent;
std::function<void()> KXGlobalInitAI::sUploadResumeReport = &_KXUploadInfo::UploadResumeEvent;
#if defined(__ANDROID__)
bool KXGlobalInitAI::sQuitOnBack = false;
#else
bool KXGlobalInitAI::sQuitOnBack = true;
#endif

namespace {
std::uint64_t CurrentEngine() {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->Serial() : 0;
}

void Run(const std::function<void()>& step) {
  // An empty function is skipped, since calling one throws std::bad_function_call; sGameGlobalInit
  // is empty until the game installs it.
  if (step) step();
}
}  // namespace

// The flag is needed beside the serial: without an engine CurrentEngine gives 0, which equals the
// initial sGlobalInitEngine.
bool KXGlobalInitAI::GlobalInitDone() { return sGlobalInit && sGlobalInitEngine == CurrentEngine(); }

void KXGlobalInitAI::Awake() {
  // Only the first instance gets past here: the shared components it creates survive every scene load.
  // The log filter line is for the log file, not the console.
  if (engine::Find(kShareComponents)) return;
  engine::Log::Debug("日志过滤开始, 过滤条件: tag:AndroidRuntime|velmora|KXLOG");
  if (auto t = KXResourcesKX::Load<const engine::Template>(kShareComponents)) {
    engine::SceneObject* shared = engine::Instantiate(*t);
    // This name is what the Find above looks for, so later instances return early.
    shared->SetName(kShareComponents);
    engine::MarkPersistent(shared);
  } else {
    engine::Log::Error(std::string("KXGlobalInitAI: the packaged template \"") + kShareComponents + "\" is missing");
  }
  // Stops a repeat when the shared object was not found although the sequence has run, for
  // instance because its template is missing. A second pass would add another resume callback, and
  // each resume would be reported twice.
  if (GlobalInitDone()) return;
  // Marked before the steps run, so a step that throws does not lead a later instance to start the
  // sequence again.
  sGlobalInit = true;
  sGlobalInitEngine = CurrentEngine();

  // The game's hook comes first, so what it sets is in place before the SDKs start and the first
  // event is logged.
  Run(sGameGlobalInit);
  Run(sStartAnalyticsSdks);
  KXAnalytics::LogEvent("Start Game");
  KXMTDelayCallManager::sInstance();
  Run(sUploadStartupReport);
  KXApplicationPause::sInstance()->AddApplicationPauseCallback([](bool paused) {
    if (paused) return;
    KXInterface::sInstance()->log()->LogEvent("Resume Game");
    Run(sUploadResumeReport);
  });
}

void KXGlobalInitAI::Update() {
  if (engine::Input::KeyUp(engine::Key::Escape)) AskToQuit();
}

void KXGlobalInitAI::AskToQuit() {
  const bool cn = KXLang::IsCN_OR_TW();
  KXMsg::confirmBox(cn ? "您是需要退出游戏吗?" : "Want to quit this game?", cn ? "请问" : "Question",
                    [](bool yes) {
                      if (!yes) return;
                      // Read when the answer arrives, not when the dialogue opens.
                      if (!sQuitOnBack) {
                        KXPlatformUtil::MoveAppToBack();
                        return;
                      }
                      engine::Engine* e = engine::Engine::Current();
                      if (!e) return;
                      // The save first: a quit must not lose the last second's coalesced writes.
                      if (!e->Store().Flush()) engine::Log::Error("KXGlobalInitAI: the save could not be written before quitting");
                      // A failed save is logged but does not hold up the quit.
                      e->Quit();
                    },
                    "YES", "NO");
}
