// KXVibrator and the desktop's stand-in for the vibrator plugin class.
#include "framework/platform/KXVibrator.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "engine/Engine.h"
#include "engine/bridge/Bridge.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "framework/platform/KXMsg.h"

double KXVibrator::sLastTime = -1;

namespace {

std::vector<int> gDesktopCalls;
std::mutex gDesktopMu;

// Real time restarts with every engine; a marker in its resources tells a new one from the old.
struct VibratorEngineMark {};
std::weak_ptr<VibratorEngineMark> gEngineMark;

// The argument list is kept and the class called by name: a hit that vibrates allocates nothing.
engine::BridgeArgs& VibrateArgs() {
  static engine::BridgeArgs args(1);
  return args;
}

}  // namespace

double KXVibrator::LastVibrateTime() { return sLastTime; }

void KXVibrator::Prepare() {
  if (engine::Engine* e = engine::Engine::Current(); e && gEngineMark.expired()) {
    auto mark = std::make_shared<VibratorEngineMark>();
    e->Res().Add<VibratorEngineMark>("__KXVibratorEngineMark", mark);
    gEngineMark = mark;
    sLastTime = -1;
  }
  KXVibratorDesktop::EnsureRegistered();
  VibrateArgs();
}

void KXVibrator::Vibrate(int ms) {
  Prepare();
  double now = engine::Time::RealtimeSinceStartup();
  if (now - sLastTime < kMinInterval) return;
  sLastTime = now;
  try {
    engine::BridgeArgs& args = VibrateArgs();
    args[0] = static_cast<std::int64_t>(ms);
    engine::Bridge::CallStatic(kJavaClass, "vibrate", args);
  } catch (const std::exception& ex) {
    KXMsg::msgBox(std::string("震动失效，请检查 Assets\\KX\\Plugins\\Android\\KXVibrator.jar, ex=") + ex.what());
  }
}

void KXVibratorDesktop::EnsureRegistered() {
  // Only once per process, so that a test may take the class away or replace it afterwards.
  static std::once_flag once;
  std::call_once(once, [] {
    if (!engine::Bridge::Has(KXVibrator::kJavaClass)) Register();
  });
}

void KXVibratorDesktop::Register() {
  {
    std::lock_guard<std::mutex> l(gDesktopMu);
    gDesktopCalls.reserve(256);  // the record of a long session grows seldom
  }
  engine::BridgeClassDef def;
  def.statics["vibrate"] = [](const engine::BridgeArgs& args) -> engine::BridgeValue {
    if (args.size() != 1) throw engine::BridgeError("vibrate expects one argument");
    int ms = static_cast<int>(engine::Bridge::AsInt(args[0]));
    char line[48];
    std::snprintf(line, sizeof line, "KXVibrator: vibrate %d ms", ms);
    engine::Log::Debug(line);
    std::lock_guard<std::mutex> l(gDesktopMu);
    gDesktopCalls.push_back(ms);
    return std::monostate{};
  };
  engine::Bridge::Register(KXVibrator::kJavaClass, std::move(def));
}

const std::vector<int>& KXVibratorDesktop::Calls() { return gDesktopCalls; }

void KXVibratorDesktop::ClearCalls() {
  std::lock_guard<std::mutex> l(gDesktopMu);
  gDesktopCalls.clear();
}
