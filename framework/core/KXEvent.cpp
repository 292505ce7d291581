// The event bus: subscription, removal by receiver, type or tag, the purge, and the send walk.
#include "framework/core/KXEvent.h"

#include <algorithm>

#include "engine/Engine.h"

std::vector<_EventData> KXEvent::mCallbacks;
int KXEvent::mSending = 0;

namespace {
// Ends a send also when a callback throws: the error goes on to the caller, the bus stays usable.
struct SendScope {
  explicit SendScope(int& depth) : depth_(depth) { ++depth_; }
  ~SendScope() { --depth_; }
  int& depth_;
};
}  // namespace

void KXEvent::RemoveListenrInternal() {
  if (mSending > 0) return;
  std::erase_if(mCallbacks, [](const _EventData& d) { return d.Dirty || !d.Receiver.Alive(); });
}

void KXEvent::AddListenerValue(engine::Handle<engine::SceneObject> receiver, std::int32_t type,
                               KXEventCallback callback, std::optional<std::string> tag) {
  RemoveListenrInternal();
  _EventData d;
  d.EventType = type;
  d.Receiver = std::move(receiver);
  d.EventName = std::move(tag);
  d.Callback = std::move(callback);
  mCallbacks.push_back(std::move(d));
}

void KXEvent::RemoveListenr(const engine::Handle<engine::SceneObject>& receiver) {
  for (auto& d : mCallbacks)
    if (d.Receiver == receiver) d.Dirty = true;
  RemoveListenrInternal();
}

void KXEvent::RemoveListenrOfType(const engine::Handle<engine::SceneObject>& receiver, std::int32_t type) {
  for (auto& d : mCallbacks)
    if (d.Receiver == receiver && d.EventType == type) d.Dirty = true;
  RemoveListenrInternal();
}

void KXEvent::RemoveListenr(const engine::Handle<engine::SceneObject>& receiver, const std::string& tag) {
  for (auto& d : mCallbacks)
    if (d.Receiver == receiver && d.EventName == tag) d.Dirty = true;
  RemoveListenrInternal();
}

void KXEvent::SendEventValue(std::int32_t type, const std::any& data) {
  engine::Engine* e = engine::Engine::Current();
  if (!e || !e->Started()) return;  // built before the engine runs: nothing is listening yet
  RemoveListenrInternal();
  SendScope scope(mSending);
  // The length is read at every step: subscriptions added by a callback are reached in this same walk.
  for (size_t i = 0; i < mCallbacks.size(); ++i) {
    if (!mCallbacks[i].Receiver.Alive()) {
      RemoveListenr(engine::Handle<engine::SceneObject>());
      continue;
    }
    if (mCallbacks[i].EventType != type || mCallbacks[i].Dirty) continue;
    // A copy: the callback may subscribe, which can move the list's storage.
    KXEventCallback cb = mCallbacks[i].Callback;
    if (cb) cb(data);
  }
}
