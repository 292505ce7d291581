// The native plugin's calls through the Java bridge.
#include "framework/platform/KXAndroidClass.h"

#include <mutex>

#include "engine/log/Log.h"

namespace {
// There are two routes to Java. KXAndroidClass keeps one plugin object in this slot and sends its
// instance calls through it, while KXPlatformUtil makes static calls on a class looked up each
// time. Before each of those static calls a desktop substitute is registered if the bridge has no
// such class; it records the calls and answers with fixed values.
std::unique_ptr<KXAndroidClass>& InstanceSlot() {
  static std::unique_ptr<KXAndroidClass> slot;
  return slot;
}
}  // namespace

KXAndroidClass& KXAndroidClass::GetInstance() {
  auto& slot = InstanceSlot();
  if (!slot) {
    // Built first, stored only when the plugin object exists: a missing class fails again next time.
    auto obj = std::make_shared<engine::JavaObject>(kJavaClass);
    slot.reset(new KXAndroidClass());
    slot->mInstance = std::move(obj);
  }
  return *slot;
}

// Destroys the object, so references obtained from GetInstance earlier must not be used
// afterwards. The next GetInstance builds a new plugin object.
void KXAndroidClass::ResetInstance() { InstanceSlot().reset(); }

// The plugin methods below all pass through here; each name string must match the Java method
// exactly, as the compiler cannot check it.
engine::BridgeValue KXAndroidClass::Call(const char* method, const engine::BridgeArgs& args) {
  return mInstance->Call(method, args);
}

void KXAndroidClass::BannerAdShow(bool bottom) { Call("BannerAdShow", {bottom}); }
void KXAndroidClass::BannerAdDestroy() { Call("BannerAdDestroy"); }
bool KXAndroidClass::RewardAdIsReady() { return engine::Bridge::AsBool(Call("RewardAdIsReady")); }
bool KXAndroidClass::PageAdIsReady() { return engine::Bridge::AsBool(Call("PageAdIsReady")); }
void KXAndroidClass::RewardAdShow() { Call("RewardAdShow"); }
void KXAndroidClass::PageAdShow() { Call("PageAdShow"); }
void KXAndroidClass::LogEvent(const std::string& name) { Call("LogEvent", {name}); }
void KXAndroidClass::onShare(const std::string& text) { Call("onShare", {text}); }

void KXPlatformUtil::MoveAppToBack() {
  // Must come before the class is used, so that the bridge has a definition to call on the
  // desktop.
  KXPlatformUtilDesktop::EnsureRegistered();
  engine::JavaClass(kJavaClass).CallStatic("MoveAppToBack");
}

bool KXPlatformUtil::HasPackage(const std::string& packageName) {
  KXPlatformUtilDesktop::EnsureRegistered();
  return engine::Bridge::AsBool(engine::JavaClass(kJavaClass).CallStatic("HasPackage", {packageName}));
}

bool KXPlatformUtil::StartPackage(const std::string& packageName, const std::string& mainActivity) {
  KXPlatformUtilDesktop::EnsureRegistered();
  return engine::Bridge::AsBool(
      engine::JavaClass(kJavaClass).CallStatic("StartPackage", {packageName, mainActivity}));
}

namespace {
// Guards gUtilCalls, which is touched only in Record, Calls and ClearCalls.
std::mutex gUtilMu;
std::vector<std::string> gUtilCalls;

void Record(std::string call) {
  std::lock_guard<std::mutex> l(gUtilMu);
  gUtilCalls.push_back(std::move(call));
}

// A missing argument and one without text both become "null", so HasPackage called with no
// arguments is recorded as "HasPackage null".
std::string TextArg(const engine::BridgeArgs& args, size_t i) {
  auto t = i < args.size() ? engine::Bridge::AsText(args[i]) : std::nullopt;
  return t ? *t : std::string("null");
}
}  // namespace

void KXPlatformUtilDesktop::EnsureRegistered() {
  static std::once_flag once;
  std::call_once(once, [] {
    // A class already registered under this name is kept. The check runs once per process, and
    // call_once makes simultaneous first callers wait until it has finished.
    if (!engine::Bridge::Has(KXPlatformUtil::kJavaClass)) Register();
  });
}

void KXPlatformUtilDesktop::Register() {
  engine::BridgeClassDef def;
  def.statics["MoveAppToBack"] = [](const engine::BridgeArgs&) -> engine::BridgeValue {
    engine::Log::Info("KXPlatformUtil: MoveAppToBack: a desktop window stays where it is");
    Record("MoveAppToBack");
    return std::monostate{};
  };
  def.statics["HasPackage"] = [](const engine::BridgeArgs& args) -> engine::BridgeValue {
    // Recorded before answering, so the request can be seen in Calls() even though the answer is a
    // fixed false.
    Record("HasPackage " + TextArg(args, 0));
    return false;
  };
  def.statics["StartPackage"] = [](const engine::BridgeArgs& args) -> engine::BridgeValue {
    Record("StartPackage " + TextArg(args, 0) + " " + TextArg(args, 1));
    return false;
  };
  engine::Bridge::Register(KXPlatformUtil::kJavaClass, std::move(def));
}

std::vector<std::string> KXPlatformUtilDesktop::Calls() {
  // The copy is made under the lock, so the caller can read it while other threads go on
  // recording.
  std::lock_guard<std::mutex> l(gUtilMu);
  return gUtilCalls;
}

void KXPlatformUtilDesktop::ClearCalls() {
  std::lock_guard<std::mutex> l(gUtilMu);
  gUtilCalls.clear();
}

// Unlike the package queries, the schema calls neither reach the bridge nor leave a record.
bool KXPlatformUtil::HasSchema(const std::string&) { return false; }
bool KXPlatformUtil::OpenSchema(const std::string&) { return false; }

// This build runs on Linux: there is no Windows keyboard state or performance counter to read.
bool KXWinUtil::IsCtrlDown() { return false; }
bool KXWinUtil::IsShiftDown() { return false; }
// Constant, so the difference between two readings is also 0; do not divide by it.
std::int64_t KXWinUtil::GetPerformanceCounter() { return 0; }
