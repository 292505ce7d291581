// The game's start-up settings.
#include "game/startup/GameGlobalInit.h"

#include "engine/Engine.h"
#include "framework/config/KXLang.h"
#include "framework/platform/KXAd.h"
#include "framework/platform/KXGlobalData.h"
#include "framework/platform/KXGlobalInitAI.h"

// Hands the framework a pointer to the routine that writes the game's language, publisher and ad
// identifiers into static settings. Install only stores that pointer; the work happens when Init
// is called through it, and a flag paired with the engine's serial turns repeat calls into no-ops.
bool GameGlobalInit::sIsInited = false;
std::uint64_t GameGlobalInit::sInitedEngine = 0;

void GameGlobalInit::Install() { KXGlobalInitAI::sGameGlobalInit = &GameGlobalInit::Init; }

void GameGlobalInit::Init() {
  // Once per life of the game; a new engine (a test's) is a new life.
  engine::Engine* e = engine::Engine::Current();
  const std::uint64_t serial = e ? e->Serial() : 0;
  // Both tests are needed: with no engine the serial is 0, which equals the initial sInitedEngine,
  // so only the flag lets that first call through.
  if (sIsInited && sInitedEngine == serial) return;
  KXLang::SetLangType(LangType::en);
  sIsInited = true;
  sInitedEngine = serial;
  KXGlobalData::PUBLISHER_TYPE = enumPUBLISHER_TYPE::QB7;
  const std::string placeholder = "xxxxxxxxxx";
  for (auto* field : {&KXGlobalData::APPSTORE_URL, &KXGlobalData::ANDROID_ADMOB_APPID,
                      &KXGlobalData::ANDROID_ADMOB_BANNER, &KXGlobalData::ANDROID_ADMOB_PAGE,
                      &KXGlobalData::ANDROID_ADMOB_REWARD_VIDEO, &KXGlobalData::IOS_ADMOB_APPID,
                      &KXGlobalData::IOS_ADMOB_BANNER, &KXGlobalData::IOS_ADMOB_PAGE,
                      &KXGlobalData::IOS_ADMOB_REWARD_VIDEO, &KXGlobalData::ANDROID_FACEBOOK_BANNER_KEY,
                      &KXGlobalData::ANDROID_FACEBOOK_PAGE_KEY, &KXGlobalData::IOS_FACEBOOK_BANNER_KEY,
                      &KXGlobalData::IOS_FACEBOOK_PAGE_KEY})
    *field = placeholder;
  // Called last, so the identifiers above are already set when the instance is requested.
  KXAd::sInstance();
}
