// The lifecycle callback lists and the foreground event.
#include "framework/platform/KXApplicationPause.h"

#include <exception>
#include <string>

#include "engine/log/Log.h"
#include "framework/platform/KXDontDestroy.h"

namespace {

// Every callback in the order it joined; one that throws is logged and the rest still run. The list is
// walked by index: a callback may add another, which then runs from the next notification on.
void Dispatch(const std::vector<KXLifecycleCallback>& callbacks, bool flag, const char* what) {
  const size_t n = callbacks.size();
  for (size_t i = 0; i < n; ++i) {
    try {
      if (callbacks[i]) callbacks[i](flag);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string(what) + ": a callback failed: " + e.what());
    } catch (...) {
      engine::Log::Error(std::string(what) + ": a callback failed");
    }
  }
}

}  // namespace

engine::Handle<KXApplicationPause> KXApplicationPause::_sInstance;
engine::Handle<KXApplicationFocus> KXApplicationFocus::_sInstance;

KXApplicationPause* KXApplicationPause::sInstance() {
  if (!_sInstance) _sInstance = KXDontDestroy::NewDontDestroyGO(kObjectName)->AddBehaviour<KXApplicationPause>();
  return _sInstance.Get();
}

void KXApplicationPause::AddApplicationPauseCallback(KXLifecycleCallback callback) {
  mCallbacks.push_back(std::move(callback));
}

void KXApplicationPause::OnApplicationPause(bool paused) {
  // A copy: a callback that joins the list must not move the one running.
  const auto callbacks = mCallbacks;
  Dispatch(callbacks, paused, "KXApplicationPause");
}

KXApplicationFocus* KXApplicationFocus::sInstance() {
  if (!_sInstance) _sInstance = KXDontDestroy::NewDontDestroyGO(kObjectName)->AddBehaviour<KXApplicationFocus>();
  return _sInstance.Get();
}

void KXApplicationFocus::AddApplicationFocusCallback(KXLifecycleCallback callback) {
  mCallbacks.push_back(std::move(callback));
}

void KXApplicationFocus::OnApplicationFocus(bool focused) {
  const auto callbacks = mCallbacks;
  Dispatch(callbacks, focused, "KXApplicationFocus");
}

std::function<void()> KXForegroundEvent::sEventCallback;
bool KXForegroundEvent::sIsFirstCall = true;
bool KXForegroundEvent::sSkipNextBG = false;

void KXForegroundEvent::SetFGEventCallback(std::function<void()> action) {
  sEventCallback = std::move(action);
  KXApplicationPause::sInstance()->AddApplicationPauseCallback([](bool paused) {
    if (paused) return;
    if (sIsFirstCall || sSkipNextBG) {
      sIsFirstCall = false;
      sSkipNextBG = false;
      return;
    }
    if (sEventCallback) sEventCallback();
  });
}

bool KXForegroundEvent::HasFGEventCallback() { return static_cast<bool>(sEventCallback); }

void KXForegroundEvent::SkipNextBGEvent() { sSkipNextBG = true; }
