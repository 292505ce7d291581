// KXEvent: the process-wide event bus. A subscription ties a callback for one event type to a receiver, the
// scene object that owns it; sending an event calls, in subscription order, every live subscription of its
// type with one untyped value. Subscriptions of destroyed receivers are dropped by themselves. Callbacks may
// subscribe, unsubscribe and send while an event is being sent: removals only mark entries until the
// outermost send is over. Main thread only.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

using KXEventCallback = std::function<void(const std::any& data)>;

// The event types are the game's own enumeration; the bus holds them as their 32-bit values.
template <class E>
concept KXEventTypeEnum = std::is_enum_v<E>;

// One subscription.
class _EventData {
 public:
  std::int32_t EventType = 0;
  engine::Handle<engine::SceneObject> Receiver;
  std::optional<std::string> EventName;  // a free tag, used only to remove subscriptions in groups
  KXEventCallback Callback;
  bool Dirty = false;  // marked for removal
};

class KXEvent {
 public:
  KXEvent() = delete;

  template <KXEventTypeEnum E>
  static void AddListener(engine::Handle<engine::SceneObject> receiver, E type, KXEventCallback callback,
                          std::optional<std::string> tag = std::nullopt) {
    AddListenerValue(std::move(receiver), static_cast<std::int32_t>(type), std::move(callback), std::move(tag));
  }
  template <KXEventTypeEnum E>
  static void SendEvent(E type, const std::any& data = {}) {
    SendEventValue(static_cast<std::int32_t>(type), data);
  }
  // Every subscription of the receiver; a destroyed or absent receiver stands for every receiver that is gone.
  static void RemoveListenr(const engine::Handle<engine::SceneObject>& receiver);
  template <KXEventTypeEnum E>
  static void RemoveListenr(const engine::Handle<engine::SceneObject>& receiver, E type) {
    RemoveListenrOfType(receiver, static_cast<std::int32_t>(type));
  }
  static void RemoveListenr(const engine::Handle<engine::SceneObject>& receiver, const std::string& tag);
  // Drops the marked subscriptions and those of destroyed receivers, unless an event is being sent.
  static void RemoveListenrInternal();

  static void AddListenerValue(engine::Handle<engine::SceneObject> receiver, std::int32_t type,
                               KXEventCallback callback, std::optional<std::string> tag);
  static void SendEventValue(std::int32_t type, const std::any& data);
  static void RemoveListenrOfType(const engine::Handle<engine::SceneObject>& receiver, std::int32_t type);

  // Inspection, for diagnostics and tests.
  static const std::vector<_EventData>& Subscriptions() { return mCallbacks; }
  static bool IsSending() { return mSending > 0; }

 private:
  static std::vector<_EventData> mCallbacks;
  // Sends in progress (nested sends count each): removals wait until the outermost one is over.
  static int mSending;
};
