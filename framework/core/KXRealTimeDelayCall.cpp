// KXRealTimeDelayCall: the host object and the once-per-frame walk over the pending calls.
#include "framework/core/KXRealTimeDelayCall.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "framework/platform/KXDontDestroy.h"

engine::Handle<KXRealTimeDelayCall> KXRealTimeDelayCall::_sInstance;

KXRealTimeDelayCall* KXRealTimeDelayCall::sInstance() {
  if (!_sInstance) {
    engine::SceneObject* host = KXDontDestroy::NewDontDestroyGO("KXRealTimeDelayCall");
    _sInstance = host->AddBehaviour<KXRealTimeDelayCall>();
  }
  return _sInstance.Get();
}

void KXRealTimeDelayCall::DelayCall(float aDelayTime, Action aAction) {
  const float now = static_cast<float>(engine::Time::RealtimeSinceStartup());
  _Actions.emplace_back(std::move(aAction), now + aDelayTime);
}

void KXRealTimeDelayCall::Update() {
  // One reading of the clock for the whole walk; entries appended meanwhile are judged against it too.
  const float now = static_cast<float>(engine::Time::RealtimeSinceStartup());
  for (size_t i = 0; i < _Actions.size();) {
    if (!(_Actions[i].second <= now)) {  // a due time that is not a number never fires
      ++i;
      continue;
    }
    // Taken out before it runs: the action may append to the list and move its storage.
    Action action = std::move(_Actions[i].first);
    _Actions.erase(_Actions.begin() + static_cast<std::ptrdiff_t>(i));
    try {
      if (!action) throw std::runtime_error("real-time delayed call has no action");
      action();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("KXRealTimeDelayCall: ") + e.what());
    } catch (...) {
      engine::Log::Error("KXRealTimeDelayCall: unknown error");
    }
  }
}
