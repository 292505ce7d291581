// KXMTDelayCallManager: the locked request map, the main-thread pick-up and the real-time wait.
#include "framework/core/KXMTDelayCallManager.h"

#include <stdexcept>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Time.h"

namespace {
// Runs calls on the main thread after a real-time delay, whichever thread asks for them.
// MTDelayCall wraps the action in a routine that has not begun and parks it in the shared map;
// Update, driven by the behaviour, starts the parked routines and empties the map. Killing works
// through the map before pick-up and through a shared flag afterwards. sInstance must have run on
// the main thread first, since it builds the host object and records which thread is the main one.
float RealNow() { return static_cast<float>(engine::Time::RealtimeSinceStartup()); }
}  // namespace

// ---- the wait ----

MyRealTimeWaitForSeconds::MyRealTimeWaitForSeconds(float aWaitTime) : lastTime(RealNow()), waitTime(aWaitTime) {}
// The wait ends once the elapsed time reaches waitTime: begun at 10.0 with a wait of 2.0, it still
// waits at 11.9 and is over at 12.0. A zero or negative wait is over at the first check.
bool MyRealTimeWaitForSeconds::KeepWaiting() { return RealNow() - lastTime < waitTime; }
void MyRealTimeWaitForSeconds::Reset() { lastTime = RealNow(); }
float MyRealTimeWaitForSeconds::Current() const { return RealNow() - lastTime; }

// ---- the manager ----

std::unordered_map<KXMTDelayCallManager::RequestHandle, KXMTDelayCallManager::StartAction>
    KXMTDelayCallManager::mExecuteOnMainThread;
std::mutex KXMTDelayCallManager::sExecuteLock;
std::unique_ptr<KXMTDelayCallManager> KXMTDelayCallManager::sOwned;
std::atomic<KXMTDelayCallManager*> KXMTDelayCallManager::sCurrent{nullptr};
std::thread::id KXMTDelayCallManager::sMainThread;

void KXMTDelayCallManagerBehaviour::Update() {
  if (mManager) mManager->Update();
}

KXMTDelayCallManager* KXMTDelayCallManager::sInstance() {
  KXMTDelayCallManager* current = sCurrent.load();
  const bool onMain = current && std::this_thread::get_id() == sMainThread;
  // Other threads never touch scene objects: they take the instance as it is.
  if (current && (!onMain || current->mBehaviour)) return current;
  if (current && std::this_thread::get_id() != sMainThread)
    throw std::logic_error("KXMTDelayCallManager must be created on the main thread");
  if (!current && !engine::Engine::Current())
    throw std::logic_error("KXMTDelayCallManager must be created on the main thread while the engine runs");

  engine::SceneObject* host = engine::SceneObject::Create("KXMTDelayCallManager");
  auto* behaviour = host->AddBehaviour<KXMTDelayCallManagerBehaviour>();
  auto manager = std::make_unique<KXMTDelayCallManager>();
  manager->mBehaviour = behaviour;
  behaviour->mManager = manager.get();
  engine::MarkPersistent(host);
  sMainThread = std::this_thread::get_id();
  sCurrent.store(manager.get());
  // Assigning destroys the previous manager, so sCurrent is switched to the new one beforehand.
  sOwned = std::move(manager);  // a manager left from an earlier engine goes here
  return sCurrent.load();
}

// The parameters are taken by value because a coroutine keeps them in its own frame; references
// would dangle once MTDelayCall has returned.
engine::Routine KXMTDelayCallManager::_dontcallthisDelayCall(float aDelayTime, Action aAction,
                                                             std::shared_ptr<std::atomic<bool>> aKilled) {
  // The first step runs when the main thread picks the request up: the delay counts from there.
  MyRealTimeWaitForSeconds wait(aDelayTime);
  co_await engine::WaitFor{wait};
  if (!aKilled->load()) aAction();
}

KXMTDelayCallManager::RequestHandle KXMTDelayCallManager::MTDelayCall(float aDelayTime, Action aAction) {
  auto killed = std::make_shared<std::atomic<bool>>(false);
  auto request =
      std::make_shared<KXMTDelayRequest>(_dontcallthisDelayCall(aDelayTime, std::move(aAction), killed), killed);
  std::weak_ptr<KXMTDelayRequest> weak = request;
  std::lock_guard<std::mutex> lock(sExecuteLock);
  // The map key keeps the request alive until pick-up. Moving the routine out hands it over to the
  // behaviour, so the call still runs if the requester drops its handle afterwards.
  mExecuteOnMainThread[request] = [weak](KXMTDelayCallManagerBehaviour& b) {
    if (auto r = weak.lock(); r && r->mRoutine.Valid()) r->mRoutineId = b.StartRoutine(std::move(r->mRoutine));
  };
  return request;
}

void KXMTDelayCallManager::MTKillDelayCall(const RequestHandle& aHandle) {
  if (!aHandle) return;
  {
    std::lock_guard<std::mutex> lock(sExecuteLock);
    mExecuteOnMainThread.erase(aHandle);
  }
  // Update holds the lock through its whole loop, so after the erase the request has either been
  // started or never will be; the flag covers the started case.
  aHandle->mKilled->store(true);
  if (std::this_thread::get_id() == sMainThread && aHandle->mRoutineId != 0 && mBehaviour)
    mBehaviour->StopRoutine(aHandle->mRoutineId);
}

void KXMTDelayCallManager::Update() {
  std::lock_guard<std::mutex> lock(sExecuteLock);
  if (mExecuteOnMainThread.empty()) return;
  KXMTDelayCallManagerBehaviour* b = mBehaviour.Get();
  // Without a behaviour the requests stay in the static map, where the Update of a re-created
  // manager finds them.
  if (!b) return;
  for (auto& [request, start] : mExecuteOnMainThread) start(*b);
  mExecuteOnMainThread.clear();
}
