// KXSpawnPool: sub-pools of spawned and idle instances per template, and the watches that return finished
// non-looping sounds to the pool.
#include "framework/core/KXSpawnPool.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/log/Log.h"
#include "framework/ui/KXGameObjectData.h"

using engine::Handle;
using engine::SceneObject;

std::int32_t KXSpawnPool::sAudio序列ID = 0;

namespace {

// Removes the first handle naming the object; true when there was one.
bool EraseHandle(std::vector<Handle<SceneObject>>& v, const SceneObject* o) {
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->Get() == o) {
      v.erase(it);
      return true;
    }
  return false;
}

bool ContainsHandle(const std::vector<Handle<SceneObject>>& v, const SceneObject* o) {
  for (auto& h : v)
    if (h.Get() == o) return true;
  return false;
}

}  // namespace

KXSpawnPool::SubPool& KXSpawnPool::GetOrCreateSubPool(const engine::TemplateRef& aPrefab) {
  auto it = mByPrefab.find(aPrefab.get());
  if (it != mByPrefab.end()) return *it->second;
  auto sub = std::make_unique<SubPool>();
  sub->prefab = aPrefab;
  SubPool* raw = sub.get();
  mSubPools.push_back(std::move(sub));
  mByPrefab.emplace(aPrefab.get(), raw);
  // Preload one idle instance; it stays asleep until it is first spawned.
  SceneObject* first = CreateInstance(*raw, false);
  raw->despawned.emplace_back(first);
  return *raw;
}

const KXSpawnPool::SubPool* KXSpawnPool::FindSubPool(const engine::Template* aPrefab) const {
  auto it = mByPrefab.find(aPrefab);
  return it == mByPrefab.end() ? nullptr : it->second;
}

SceneObject* KXSpawnPool::CreateInstance(SubPool& aSub, bool aActive) {
  std::unique_ptr<SceneObject> built = aSub.prefab->Build();
  built->SetActive(aActive);
  built->SetLocalPosition({});
  built->SetLocalRotation(engine::Quat{});
  SceneObject* inst = Object()->AdoptChild(std::move(built));
  mOwner[inst] = &aSub;
  // The lists that hold an instance grow here, with the instances, so that spawning and despawning the ones
  // there are never has to.
  ++aSub.instances;
  auto room = [](std::vector<Handle<SceneObject>>& v, size_t n) {
    if (v.capacity() < n) v.reserve(std::max(n, v.capacity() * 2));
  };
  room(aSub.spawned, aSub.instances);
  room(aSub.despawned, aSub.instances);
  room(mSpawned, mOwner.size());
  return inst;
}

SceneObject* KXSpawnPool::Spawn(const engine::TemplateRef& aPrefab) {
  if (!aPrefab) return nullptr;
  SubPool& sub = GetOrCreateSubPool(aPrefab);
  // Instances destroyed behind the pool's back are forgotten.
  while (!sub.despawned.empty() && !sub.despawned.front()) sub.despawned.erase(sub.despawned.begin());

  SceneObject* inst;
  if (sub.despawned.empty()) {
    inst = CreateInstance(sub, true);
    inst->SetPosition({});
    inst->SetRotation(engine::Quat{});
  } else {
    inst = sub.despawned.front().Get();
    sub.despawned.erase(sub.despawned.begin());
    if (inst->Parent() != Object()) inst->SetParent(Object(), false);
    inst->SetPosition({});
    inst->SetRotation(engine::Quat{});
    inst->SetActive(true);
  }
  sub.spawned.emplace_back(inst);
  mSpawned.emplace_back(inst);
  if (inst->Parent() != Object()) inst->SetParent(Object(), true);
  inst->SendMessage("OnSpawned");
  return inst;
}

void KXSpawnPool::Preload(const engine::TemplateRef& aPrefab, size_t aIdle) {
  if (!aPrefab) return;
  SubPool& sub = GetOrCreateSubPool(aPrefab);
  size_t idle = static_cast<size_t>(std::count_if(sub.despawned.begin(), sub.despawned.end(),
                                                  [](const Handle<SceneObject>& h) { return h.Alive(); }));
  for (; idle < aIdle; ++idle) sub.despawned.emplace_back(CreateInstance(sub, false));
  // An effect takes its particle storage when it first plays, and a sound its bookkeeping when it first
  // sounds: here instead, for every idle one, while building is expected.
  std::vector<engine::ParticleSystem*> effects;
  for (const Handle<SceneObject>& h : sub.despawned) {
    SceneObject* inst = h.Get();
    if (!inst) continue;
    effects.clear();
    inst->GetBehavioursInChildren<engine::ParticleSystem>(effects, true);
    for (engine::ParticleSystem* ps : effects) ps->ReserveStorage(false);
    if (inst->GetBehaviourInChildren<engine::AudioSource>(true)) {
      KXGameObjectData* data = KXGameObjectData::GetOrAdd(inst);
      if (!data->Has(kAudioSeqKey)) data->Set(kAudioSeqKey, std::int32_t{-1});  // no spawn has owned it yet
    }
  }
}

engine::AudioSource* KXSpawnPool::SpawnAudio(const engine::TemplateRef& aPrefab, bool aLoop) {
  SceneObject* inst = Spawn(aPrefab);
  if (!inst) return nullptr;
  auto* src = inst->GetBehaviour<engine::AudioSource>();
  if (!src) src = inst->GetBehaviourInChildren<engine::AudioSource>();
  if (!src) {
    engine::Log::Warning("KXSpawnPool: template " + aPrefab->Name() + " carries no audio source");
    Despawn(inst, Object());
    return nullptr;
  }
  // The loop flag is set before playing: a source plays with the flag it was started with.
  src->loop = aLoop;
  src->Play();
  if (aLoop) return src;

  KXGameObjectData* data = KXGameObjectData::GetOrAdd(inst);
  std::int32_t seq = sAudio序列ID++;
  data->Set(kAudioSeqKey, seq);
  AudioWatch w;
  w.instance = inst;
  w.source = src;
  w.seq = seq;
  w.due = engine::Time::TimeSinceStart() + static_cast<double>(src->ClipLength()) + 0.5;
  mAudioWatches.push_back(std::move(w));
  return src;
}

void KXSpawnPool::Update() {
  if (mAudioWatches.empty()) return;
  double now = engine::Time::TimeSinceStart();
  // Take the due watches out first: a despawn may spawn sounds and add watches.
  mDueWatches.clear();
  size_t keep = 0;
  for (size_t i = 0; i < mAudioWatches.size(); ++i) {
    if (mAudioWatches[i].due <= now)
      mDueWatches.push_back(std::move(mAudioWatches[i]));
    else if (keep != i)
      mAudioWatches[keep++] = std::move(mAudioWatches[i]);
    else
      ++keep;
  }
  mAudioWatches.resize(keep);
  for (auto& w : mDueWatches) FinishWatch(w);
  mDueWatches.clear();
}

void KXSpawnPool::FinishWatch(const AudioWatch& aWatch) {
  SceneObject* inst = aWatch.instance.Get();
  if (!inst) return;
  auto* data = inst->GetBehaviour<KXGameObjectData>();
  const std::int32_t* seq = data ? data->Get<std::int32_t>(kAudioSeqKey) : nullptr;
  // A later spawn owns the instance now: its own watch decides.
  if (!seq || *seq != aWatch.seq) return;
  if (inst->ActiveInHierarchy())
    Despawn(inst, Object());
  else if (auto* src = aWatch.source.Get())
    src->Stop();
}

void KXSpawnPool::Despawn(SceneObject* aInstance) { Despawn(aInstance, nullptr); }

void KXSpawnPool::Despawn(SceneObject* aInstance, SceneObject* aNewParent) {
  if (!aInstance || aInstance->IsDestroyed()) return;
  if (aNewParent) aInstance->SetParent(aNewParent, false);
  auto own = mOwner.find(aInstance);
  SubPool* sub = own == mOwner.end() ? nullptr : own->second;
  if (sub && EraseHandle(sub->spawned, aInstance)) {
    sub->despawned.emplace_back(aInstance);
    aInstance->SendMessage("OnDespawned");
    aInstance->SetActive(false);
    EraseHandle(mSpawned, aInstance);
    return;
  }
  if (sub && ContainsHandle(sub->despawned, aInstance))
    engine::Log::Warning("KXSpawnPool " + Object()->Name() + ": " + aInstance->Name() + " was despawned twice");
  else
    engine::Log::Warning("KXSpawnPool " + Object()->Name() + ": " + aInstance->Name() +
                         " was not found in this pool");
}

bool KXSpawnPool::IsSpawned(const SceneObject* aInstance) const { return ContainsHandle(mSpawned, aInstance); }

size_t KXSpawnPool::SpawnedCount(const engine::TemplateRef& aPrefab) const {
  const SubPool* sub = FindSubPool(aPrefab.get());
  if (!sub) return 0;
  return static_cast<size_t>(std::count_if(sub->spawned.begin(), sub->spawned.end(),
                                           [](const Handle<SceneObject>& h) { return h.Alive(); }));
}

size_t KXSpawnPool::IdleCount(const engine::TemplateRef& aPrefab) const {
  const SubPool* sub = FindSubPool(aPrefab.get());
  if (!sub) return 0;
  return static_cast<size_t>(std::count_if(sub->despawned.begin(), sub->despawned.end(),
                                           [](const Handle<SceneObject>& h) { return h.Alive(); }));
}
