// KXMTDelayCallManager: the way for code on another thread to have a call run on the main thread after a delay in
// real time. Requests wait in one locked map until the main thread picks them up (once per frame) and starts each
// as a routine on the manager's behaviour; the delay counts from that pick-up. MyRealTimeWaitForSeconds is the
// routine's wait.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

// Waits until aWaitTime seconds of real time have passed since construction (or the last Reset).
class MyRealTimeWaitForSeconds : public engine::CustomWait {
 public:
  explicit MyRealTimeWaitForSeconds(float aWaitTime);
  bool KeepWaiting() override;
  void Reset();
  // Real time elapsed since the wait began.
  float Current() const;

  float lastTime;
  float waitTime;
};

class KXMTDelayCallManager;

// Drives the manager once per frame on the main thread.
class KXMTDelayCallManagerBehaviour : public engine::Behaviour {
 public:
  void Update() override;
  KXMTDelayCallManager* mManager = nullptr;
};

// One cross-thread request; the handle that MTDelayCall returns.
class KXMTDelayRequest {
 public:
  explicit KXMTDelayRequest(engine::Routine aRoutine, std::shared_ptr<std::atomic<bool>> aKilled)
      : mRoutine(std::move(aRoutine)), mKilled(std::move(aKilled)) {}
  bool IsStarted() const { return mRoutineId != 0; }

 private:
  friend class KXMTDelayCallManager;
  engine::Routine mRoutine;                   // until the main thread starts it
  engine::RoutineId mRoutineId = 0;           // main thread only
  std::shared_ptr<std::atomic<bool>> mKilled;  // read by the routine before it runs the action
};

class KXMTDelayCallManager {
 public:
  using Action = std::function<void()>;
  using RequestHandle = std::shared_ptr<KXMTDelayRequest>;
  using StartAction = std::function<void(KXMTDelayCallManagerBehaviour&)>;

  // The instance; its first use (and any re-creation after its host object was destroyed) must be on the main
  // thread. On another thread before that it throws.
  static KXMTDelayCallManager* sInstance();

  // Any thread: aAction runs once on the main thread, aDelayTime real seconds after the frame that picks the
  // request up.
  RequestHandle MTDelayCall(float aDelayTime, Action aAction);
  // A request not yet picked up never starts; a started one never runs its action. Stopping its routine is done
  // at once on the main thread; from another thread the routine ends by itself without running the action.
  void MTKillDelayCall(const RequestHandle& aHandle);

  // Main thread, once per frame: starts every pending request.
  void Update();

  // Pending requests and what starts each; every access holds sExecuteLock.
  static std::unordered_map<RequestHandle, StartAction> mExecuteOnMainThread;
  static std::mutex sExecuteLock;

  engine::Handle<KXMTDelayCallManagerBehaviour> mBehaviour;

 private:
  static engine::Routine _dontcallthisDelayCall(float aDelayTime, Action aAction,
                                                std::shared_ptr<std::atomic<bool>> aKilled);
  static std::unique_ptr<KXMTDelayCallManager> sOwned;
  static std::atomic<KXMTDelayCallManager*> sCurrent;
  static std::thread::id sMainThread;
};
