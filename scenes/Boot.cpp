// The game's boot: every registration, the bindings the command line chooses, and the first scene.
#include "scenes/Boot.h"

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/config/KXLang.h"
#include "framework/platform/KXGlobalInitAI.h"
#include "framework/platform/KXInterface.h"
#include "scenes/GameScenes.h"
#include "scenes/ads/AdCanvases.h"

namespace scenes {

namespace {
constexpr float kCourseBucketLength = 16.f;
}  // namespace

bool Boot(engine::Engine& engine, const BootOptions& o, std::string& error) {
  RegisterAll(engine);
  // The course runs along z; its pieces are 1 to 16 units long and hundreds apart, so most buckets of this
  // length hold one piece or none, and a racer's look 200 units ahead reads a dozen of them.
  engine.GetSystem<engine::PhysicsWorld>().SetCourseAxis(2, kCourseBucketLength);
  KXLang::RegisterPackagedTable(engine.Res());
  RegisterAdCanvases(engine.Res());
  // Chosen before anything asks for an ad. A process binds once: a later boot in the same process (the
  // command line run again in-process) keeps the first binding, and the binding logs that it refused.
  if (o.ads) KXInterface::UseBinding(*o.ads);
  if (o.lang == "en" || o.lang == "cn" || o.lang == "tw") {
    // Applied right after the game's start-up settings, which select the language from the locale.
    const LangType lang = o.lang == "cn" ? LangType::cn : o.lang == "tw" ? LangType::tw : LangType::en;
    KXGlobalInitAI::sGameGlobalInit = [game = KXGlobalInitAI::sGameGlobalInit, lang] {
      if (game) game();
      KXLang::SetLangType(lang);
    };
  } else if (o.lang != "auto") {
    error = "unknown language '" + o.lang + "'";
    return false;
  }
  if (!o.loadScene) return true;
  const std::string scene = o.scene.empty() ? StartScene() : o.scene;
  if (!engine.Scenes().Load(scene)) {
    error = "the scene '" + scene + "' is missing";
    return false;
  }
  return true;
}

}  // namespace scenes
