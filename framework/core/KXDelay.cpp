// KXDelay and _KXDelayExtention: finding (and creating) the scheduler of the global scope or of a scene, and
// forwarding every operation to it.
#include "framework/core/KXDelay.h"

#include <stdexcept>

#include "engine/Engine.h"

// Finds or creates a KXDelayScheduler and forwards each operation to it. The static forms use the
// global scheduler and name its host object as owner of the call; the extension forms reject a
// null target, then use the scheduler of the target's scene with the target as owner. Schedulers
// are held through handles that test false once the object is gone, so a lost one is replaced at
// the next request, without the calls it held. Scene schedulers are kept by scene id.
std::unordered_map<int, engine::Handle<KXDelayScheduler>> KXDelay::mTimings;
engine::Handle<KXDelayScheduler> KXDelay::sDontDestroyOnLoadTiming;
engine::Scene* KXDelay::sDontDestroyOnLoadScene = nullptr;

// ---- finding schedulers ----

KXDelayScheduler* KXDelay::GetGTiming() {
  // The handle is false both before the first use and after the scheduler was destroyed, so either
  // case builds a new host.
  if (!sDontDestroyOnLoadTiming) {
    engine::SceneObject* host = engine::SceneObject::Create(kHostName);
    engine::MarkPersistent(host);
    // Read after MarkPersistent, so that it records the scene the host ends up in, which GetTiming
    // compares against.
    sDontDestroyOnLoadScene = host->GetScene();
    sDontDestroyOnLoadTiming = host->AddBehaviour<KXDelayScheduler>();
  }
  return sDontDestroyOnLoadTiming.Get();
}

KXDelayScheduler* KXDelay::GetTiming(engine::Scene* aScene) {
  // No scene at all also means the global scheduler, which is how detached objects get served.
  if (!aScene || aScene->IsPersistent()) return GetGTiming();
  if (sDontDestroyOnLoadTiming && aScene == sDontDestroyOnLoadScene) return sDontDestroyOnLoadTiming.Get();
  auto it = mTimings.find(aScene->Id());
  // An entry with a dead handle falls through, and a new scheduler takes its place below.
  if (it != mTimings.end() && it->second) return it->second.Get();

  // Forget the schedulers of scenes that are gone (or whose host was destroyed) before adding one.
  const auto& loaded = engine::Engine::Get().Scenes().Loaded();
  // The sweep runs only when a scheduler has to be created, so ordinary lookups do not pay for it.
  // With scenes 2 and 3 loaded and entries for 1 and 2, entry 1 goes, and entry 2 stays if its
  // handle is live.
  for (auto p = mTimings.begin(); p != mTimings.end();) {
    bool isLoaded = false;
    for (engine::Scene* s : loaded) isLoaded |= s->Id() == p->first;
    // erase returns the next iterator, so p is advanced by hand only when the entry stays.
    if (!isLoaded || !p->second) p = mTimings.erase(p);
    else ++p;
  }
  // The host is created inside aScene rather than marked persistent, which ties the scheduler to
  // that scene.
  engine::SceneObject* host = aScene->CreateObject(kHostName);
  KXDelayScheduler* timing = host->AddBehaviour<KXDelayScheduler>();
  mTimings[aScene->Id()] = timing;
  return timing;
}

KXDelayScheduler* KXDelay::___GetTiming(engine::SceneObject* aObj) {
  // A detached object (a template copy not yet placed) belongs to no scene: it is served by the global scheduler.
  return GetTiming(aObj ? aObj->GetScene() : nullptr);
}

// ---- the static forms: the global scheduler, owned by its host object ----

void KXDelay::DelayCall(std::string_view aTag, float aDelay, Action aAction) {
  KXDelayScheduler* t = GetGTiming();
  // The host object is the owner, so these calls do not depend on an object of the caller staying
  // alive.
  t->DelayCall(t->Object(), aTag, aDelay, std::move(aAction));
}
void KXDelay::DelayCall(float aDelay, Action aAction) {
  KXDelayScheduler* t = GetGTiming();
  // Without a tag the call cannot be reached by the tag operations; DelayKillAll still removes it.
  t->DelayCall(t->Object(), std::nullopt, aDelay, std::move(aAction));
}
void KXDelay::DelayCallRepeat(std::string_view aTag, float aPeriod, Action aAction) {
  KXDelayScheduler* t = GetGTiming();
  t->DelayCallRepeat(t->Object(), aTag, aPeriod, std::move(aAction));
}
void KXDelay::DelayCallRepeat(float aPeriod, Action aAction) {
  KXDelayScheduler* t = GetGTiming();
  t->DelayCallRepeat(t->Object(), std::nullopt, aPeriod, std::move(aAction));
}
void KXDelay::DelayCallEveryFrame(std::string_view aTag, Action aAction) {
  KXDelayScheduler* t = GetGTiming();
  t->DelayCallEveryFrame(t->Object(), aTag, std::move(aAction));
}
void KXDelay::DelayCallEveryFrame(Action aAction) {
  KXDelayScheduler* t = GetGTiming();
  t->DelayCallEveryFrame(t->Object(), std::nullopt, std::move(aAction));
}

// Like the operations below, this goes through GetGTiming, so even a query creates the global
// scheduler if there is none.
int KXDelay::DelayKill(std::string_view aTag) { return GetGTiming()->DelayKill(aTag); }
void KXDelay::DelayKillAll() { GetGTiming()->DelayKillAll(); }
bool KXDelay::DelayPause(std::string_view aTag) { return GetGTiming()->DelayPause(aTag); }
bool KXDelay::DelayResume(std::string_view aTag) { return GetGTiming()->DelayResume(aTag); }
bool KXDelay::DelayPauseAll() { return GetGTiming()->DelayPauseAll(); }
bool KXDelay::DelayResumeAll() { return GetGTiming()->DelayResumeAll(); }
bool KXDelay::DelayContains(std::string_view aTag) { return GetGTiming()->DelayContains(aTag); }
bool KXDelay::DelayIsPause(std::string_view aTag) { return GetGTiming()->DelayIsPause(aTag); }
std::string KXDelay::DelayDump() { return GetGTiming()->DelayDump(); }

// ---- the extension forms: the scheduler of obj's scene, obj owning the call ----

engine::SceneObject* KXDelayTarget::Get() const {
  // Thrown before a scheduler is looked up; otherwise a null target would end up on the global
  // one.
  if (!mObj) throw std::invalid_argument("_KXDelayExtention: the target object is null");
  return mObj;
}

namespace {
KXDelayScheduler* Of(engine::SceneObject* obj) { return KXDelay::___GetTiming(obj); }
}  // namespace

void _KXDelayExtention::DelayCall(KXDelayTarget obj, std::string_view aTag, float aDelay, Action aAction) {
  // Resolved once, so the object that selects the scheduler is also the owner of the call.
  engine::SceneObject* o = obj.Get();
  Of(o)->DelayCall(o, aTag, aDelay, std::move(aAction));
}
void _KXDelayExtention::DelayCall(KXDelayTarget obj, float aDelay, Action aAction) {
  engine::SceneObject* o = obj.Get();
  Of(o)->DelayCall(o, std::nullopt, aDelay, std::move(aAction));
}
void _KXDelayExtention::DelayCallRepeat(KXDelayTarget obj, std::string_view aTag, float aPeriod, Action aAction) {
  engine::SceneObject* o = obj.Get();
  Of(o)->DelayCallRepeat(o, aTag, aPeriod, std::move(aAction));
}
void _KXDelayExtention::DelayCallRepeat(KXDelayTarget obj, float aPeriod, Action aAction) {
  engine::SceneObject* o = obj.Get();
  Of(o)->DelayCallRepeat(o, std::nullopt, aPeriod, std::move(aAction));
}
void _KXDelayExtention::DelayCallEveryFrame(KXDelayTarget obj, std::string_view aTag, Action aAction) {
  engine::SceneObject* o = obj.Get();
  Of(o)->DelayCallEveryFrame(o, aTag, std::move(aAction));
}
void _KXDelayExtention::DelayCallEveryFrame(KXDelayTarget obj, Action aAction) {
  engine::SceneObject* o = obj.Get();
  Of(o)->DelayCallEveryFrame(o, std::nullopt, std::move(aAction));
}

// obj only selects the scheduler. Calls with this tag that other objects registered in the same
// scene are killed too.
int _KXDelayExtention::DelayKill(KXDelayTarget obj, std::string_view aTag) { return Of(obj.Get())->DelayKill(aTag); }
// Clears the calls of the whole scene scheduler, not just those owned by obj; for a detached or
// persistent object that is the global scheduler.
void _KXDelayExtention::DelayKillAll(KXDelayTarget obj) { Of(obj.Get())->DelayKillAll(); }
bool _KXDelayExtention::DelayPause(KXDelayTarget obj, std::string_view aTag) {
  return Of(obj.Get())->DelayPause(aTag);
}
bool _KXDelayExtention::DelayResume(KXDelayTarget obj, std::string_view aTag) {
  return Of(obj.Get())->DelayResume(aTag);
}
// Pausing and resuming all likewise reach beyond obj, to the calls of its scene's scheduler.
bool _KXDelayExtention::DelayPauseAll(KXDelayTarget obj) { return Of(obj.Get())->DelayPauseAll(); }
bool _KXDelayExtention::DelayResumeAll(KXDelayTarget obj) { return Of(obj.Get())->DelayResumeAll(); }
bool _KXDelayExtention::DelayContains(KXDelayTarget obj, std::string_view aTag) {
  return Of(obj.Get())->DelayContains(aTag);
}
bool _KXDelayExtention::DelayIsPause(KXDelayTarget obj, std::string_view aTag) {
  return Of(obj.Get())->DelayIsPause(aTag);
}
std::string _KXDelayExtention::DelayDump(KXDelayTarget obj) { return Of(obj.Get())->DelayDump(); }

// Unlike KXDelay::___GetTiming, a null object throws here instead of giving the global scheduler.
KXDelayScheduler* _KXDelayExtention::GetTiming(engine::SceneObject* obj) { return Of(KXDelayTarget(obj).Get()); }
KXDelayScheduler* _KXDelayExtention::GetTiming(const engine::Behaviour* obj) {
  return Of(KXDelayTarget(obj).Get());
}
