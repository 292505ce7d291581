// KXRealTimeDelayCall: one-shot calls timed in unscaled real time, so they keep running while the game's time
// scale is 0. A single behaviour on the persistent host object "KXRealTimeDelayCall". Main thread only.
#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

class KXRealTimeDelayCall : public engine::Behaviour {
 public:
  using Action = std::function<void()>;

  // The instance, created (under the persistent root) on first use or after it was destroyed.
  static KXRealTimeDelayCall* sInstance();

  // Runs aAction once, in the first frame at or after real time now + aDelayTime.
  void DelayCall(float aDelayTime, Action aAction);

  void Update() override;

  // Pending calls: (action, due real time), in registration order.
  std::vector<std::pair<Action, float>> _Actions;

 private:
  static engine::Handle<KXRealTimeDelayCall> _sInstance;
};
