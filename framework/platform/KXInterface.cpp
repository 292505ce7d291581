// Choosing and holding the platform binding.
#include "framework/platform/KXInterface.h"

#include "engine/log/Log.h"
#include "framework/platform/KXAndroidClass.h"
#include "framework/platform/KXAndroidImpl.h"
#include "framework/platform/KXEmptyImpl.h"
#include "framework/platform/KXStandaloneImpl.h"

// Owns the single active binding and keeps its name beside it. sInstance makes the build's default
// when none is held, and UseBinding can choose only while none is held, so it must run before the
// first service request.
std::unique_ptr<KXInterface> KXInterface::_sInstance;
const char* KXInterface::sBindingName = "";

namespace {
std::unique_ptr<KXInterface> MakeBinding(std::string_view name) {
  if (name == "standalone") return std::make_unique<KXStandaloneImpl>();
  if (name == "empty") return std::make_unique<KXEmptyImpl>();
  if (name == "android") {
    KXAndroidClass::ResetInstance();  // a new binding meets the plugin afresh
    return std::make_unique<KXAndroidImpl>();
  }
  return nullptr;
}
}  // namespace

const char* KXInterface::DefaultBindingName() {
#if defined(__ANDROID__)
  return "android";
#else
  return "standalone";
#endif
}

KXInterface* KXInterface::sInstance() {
  if (!_sInstance) {
    _sInstance = MakeBinding(DefaultBindingName());
    sBindingName = DefaultBindingName();
  }
  return _sInstance.get();
}

const char* KXInterface::ActiveBindingName() {
  // Asking for the name makes the default binding if there is none, after which UseBinding is
  // refused.
  sInstance();
  return sBindingName;
}

bool KXInterface::UseBinding(std::string_view aName) {
  if (_sInstance) {
    engine::Log::Warning("KXInterface: the platform binding is chosen once per process; UseBinding(\"" +
                         std::string(aName) + "\") refused");
    return false;
  }
  auto binding = MakeBinding(aName);
  // Tested before anything is stored, so an unknown name leaves the choice open.
  if (!binding) return false;
  _sInstance = std::move(binding);
  // Stores a literal because the view's text may not outlive the call. MakeBinding has accepted
  // the name, so the last case can only be "android".
  sBindingName = aName == "standalone" ? "standalone" : aName == "empty" ? "empty" : "android";
  return true;
}

void KXInterface::SetInstanceForTests(std::unique_ptr<KXInterface> aBinding) {
  _sInstance = std::move(aBinding);
  sBindingName = _sInstance ? "custom" : "";
}
