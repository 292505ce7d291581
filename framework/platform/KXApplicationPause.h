// The application's lifecycle as process-wide callback lists: KXApplicationPause (true when the application
// goes to the background, false when it comes back; on the desktop the window's minimise and restore) and
// KXApplicationFocus (true when input focus is gained), each a behaviour on its own object under the
// persistent root. KXForegroundEvent builds on the pause list a return-to-foreground event that the first
// resume never fires and that the game can swallow once before it sends the player out of the app.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

using KXLifecycleCallback = std::function<void(bool)>;

class KXApplicationPause : public engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "KXApplicationPause";
  static KXApplicationPause* sInstance();
  // Appends; there is no removal, and the same callback may join twice.
  void AddApplicationPauseCallback(KXLifecycleCallback callback);
  void OnApplicationPause(bool paused) override;
  size_t CallbackCount() const { return mCallbacks.size(); }

 private:
  std::vector<KXLifecycleCallback> mCallbacks;
  static engine::Handle<KXApplicationPause> _sInstance;
};

class KXApplicationFocus : public engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "KXApplicationFocus";
  static KXApplicationFocus* sInstance();
  void AddApplicationFocusCallback(KXLifecycleCallback callback);
  void OnApplicationFocus(bool focused) override;
  size_t CallbackCount() const { return mCallbacks.size(); }

 private:
  std::vector<KXLifecycleCallback> mCallbacks;
  static engine::Handle<KXApplicationFocus> _sInstance;
};

class KXForegroundEvent {
 public:
  // Stores the action and joins the pause list with the foreground rule.
  static void SetFGEventCallback(std::function<void()> action);
  static bool HasFGEventCallback();
  // The next resume is not a return to the foreground.
  static void SkipNextBGEvent();

  static std::function<void()> sEventCallback;
  static bool sIsFirstCall;
  static bool sSkipNextBG;
};
