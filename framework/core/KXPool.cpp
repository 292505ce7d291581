// KXPool: template cache, global and per-scene pools, sounds, music and effects.
#include "framework/core/KXPool.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/log/Log.h"
#include "framework/config/KXResourcesKX.h"
#include "framework/core/KXDelay.h"
#include "framework/platform/KXMsg.h"

using engine::Handle;
using engine::SceneObject;

// Serves pooled objects, sounds, music and effects by resource name. A spawn turns the name into a
// cached template, picks the pool of the scene or the global one, and takes an instance from it;
// Despawn finds the pool again from the scene the object is in. Scene sounds also pass a table of
// what was spawned in the current frame, while music is one tracked source on the global pool.
// Loading, spawning and the switches go through EnsureEngine first, because the static state is
// valid for one engine only.
std::map<std::string, engine::TemplateRef, std::less<>> KXPool::mDictGameObject;
Handle<KXSpawnPool> KXPool::sGlobalSpawnPoolForAudio;
Handle<engine::AudioSource> KXPool::sGlobalMusic;
std::string KXPool::sGlobalMusicResourceName;
// Being empty also means that the unload callback is not yet registered with the current engine's
// scene manager.
std::optional<std::unordered_map<int, Handle<KXSpawnPool>>> KXPool::sSceneToPool;
std::int32_t KXPool::sSceneLastFrame = -1;
std::unordered_map<int, std::map<std::string, KXPool::FrameSounds, std::less<>>> KXPool::sMySceneFrameAudioSources;
bool KXPool::sAudioEnabled = true;
bool KXPool::sMusicEnabled = true;

namespace {

// A marker kept in the running engine's resources: when it is gone, so is the engine the pool's state
// belonged to (tests and tools run one engine after another in one process).
struct PoolEngineMark {};
// Has to be weak: a strong reference would keep the mark alive after its engine, and expired()
// would never report the change.
std::weak_ptr<PoolEngineMark> gEngineMark;

// Sound clips packaged on their own are served as a template of one object with an audio source.
engine::TemplateRef WrapClip(std::string_view name, engine::AudioClipRef clip) {
  return std::make_shared<const engine::Template>(std::string(name), [clip](SceneObject& root) {
    root.AddBehaviour<engine::AudioSource>()->clip = clip;
  });
}

// The instance object that holds a component: the ancestor directly under the pool's object.
SceneObject* InstanceRoot(SceneObject* o, const SceneObject* poolObject) {
  while (o && o->Parent() && o->Parent() != poolObject) o = o->Parent();
  // For pool > instance > child, a source on the child climbs one step and gives the instance. An
  // object outside the pool gives its topmost ancestor.
  return o;
}

// Shared by the SpawnPS calls so that its capacity is reused; emptied after use so that no
// pointers to systems linger.
std::vector<engine::ParticleSystem*> gSystemsScratch;

}  // namespace

void KXPool::EnsureEngine() {
  engine::Engine* e = engine::Engine::Current();
  // With no engine running the old state is left alone; it is dropped at the first call under the
  // next engine.
  if (!e || !gEngineMark.expired()) return;
  mDictGameObject.clear();
  sGlobalSpawnPoolForAudio.Reset();
  sGlobalMusic.Reset();
  sGlobalMusicResourceName.clear();
  sSceneToPool.reset();
  sSceneLastFrame = -1;
  sMySceneFrameAudioSources.clear();
  sAudioEnabled = true;
  sMusicEnabled = true;
  auto mark = std::make_shared<PoolEngineMark>();
  e->Res().Add<PoolEngineMark>("__KXPoolEngineMark", mark);
  gEngineMark = mark;
}

engine::TemplateRef KXPool::LoadResource(std::string_view resourceName) {
  EnsureEngine();
  auto it = mDictGameObject.find(resourceName);
  if (it != mDictGameObject.end()) {
    // A remembered failure is reported at each request. The closing digit tells the cases apart: 1
    // for a name already known to fail, 2 for the load that failed.
    if (!it->second) KXMsg::msgBox("找不到路径为 " + std::string(resourceName) + " 的prefab 1");
    return it->second;
  }
  engine::TemplateRef prefab;
  KXAsset asset = KXResourcesKX::Load(resourceName);
  if (auto t = asset.As<engine::Template>())
    prefab = t;
  else if (auto clip = asset.As<engine::AudioClip>())
    prefab = WrapClip(resourceName, clip);
  if (!prefab) KXMsg::msgBox("找不到路径为 " + std::string(resourceName) + " 的prefab 2");
  // Failures are remembered too, so that the next request does not load again.
  mDictGameObject.emplace(std::string(resourceName), prefab);
  return prefab;
}

KXSpawnPool* KXPool::GetGlobalSpawnPool() {
  EnsureEngine();
  // The handle yields null once the pool is gone, and a new pool is then made in the persistent
  // scene.
  if (auto* p = sGlobalSpawnPoolForAudio.Get()) return p;
  SceneObject* host = engine::Engine::Get().Scenes().Persistent()->CreateObject(kGlobalPoolName);
  KXSpawnPool* pool = host->AddBehaviour<KXSpawnPool>();
  sGlobalSpawnPoolForAudio = pool;
  return pool;
}

KXSpawnPool* KXPool::GetSpawnPool(engine::Scene* aScene) {
  EnsureEngine();
  engine::SceneManager& scenes = engine::Engine::Get().Scenes();
  if (!sSceneToPool) {
    sSceneToPool.emplace();
    // Registered once per engine, together with the map. Scene ids are not reused, so without the
    // erase the entries of unloaded scenes would pile up.
    scenes.OnSceneUnloaded([](engine::Scene& s) {
      if (sSceneToPool) sSceneToPool->erase(s.Id());
    });
  }
  // No scene given means the active one; if there is none either, the global pool serves.
  if (!aScene) aScene = scenes.ActiveScene();
  // The persistent scene's pool is the global one: its instances are despawned where they were spawned.
  if (!aScene || aScene->IsPersistent()) return GetGlobalSpawnPool();
  auto it = sSceneToPool->find(aScene->Id());
  if (it != sSceneToPool->end()) {
    if (auto* p = it->second.Get()) return p;
    // The dead entry must go, because emplace below does not overwrite an existing key and the new
    // pool would not be recorded.
    sSceneToPool->erase(it);
  }
  SceneObject* host = aScene->CreateObject("KXpool_" + aScene->Name());
  KXSpawnPool* pool = host->AddBehaviour<KXSpawnPool>();
  sSceneToPool->emplace(aScene->Id(), pool);
  return pool;
}

SceneObject* KXPool::SpawnGO(engine::Scene* aScene, std::string_view aResourceName) {
  engine::TemplateRef prefab = LoadResource(aResourceName);
  if (!prefab) return nullptr;
  return GetSpawnPool(aScene)->Spawn(prefab);
}

engine::AudioSource* KXPool::SpawnAS(engine::Scene* aScene, std::string_view aResourceName) {
  return _SpawnAS(aScene, aResourceName, false);
}

engine::AudioSource* KXPool::_SpawnAS(engine::Scene* aScene, std::string_view aResourceName, bool loop) {
  EnsureEngine();
  if (!sAudioEnabled) return nullptr;
  auto frame = static_cast<std::int32_t>(engine::Time::FrameCount());
  // The table covers a single frame, so the first scene sound of a new frame empties it for all
  // scenes.
  if (frame != sSceneLastFrame) {
    sSceneLastFrame = frame;
    sMySceneFrameAudioSources.clear();
  }
  KXSpawnPool* pool = GetSpawnPool(aScene);
  // The id comes from the pool's object, not from aScene, which may be null. A call with null and
  // one naming the active scene thus share the same entries.
  int sceneId = pool->Object()->GetScene() ? pool->Object()->GetScene()->Id() : 0;
  auto& byName = sMySceneFrameAudioSources[sceneId];
  auto it = byName.find(aResourceName);
  if (it == byName.end()) it = byName.emplace(std::string(aResourceName), FrameSounds{}).first;
  FrameSounds& list = it->second;
  // The same sound with the same loop flag asked for again in this frame: the one already spawned.
  for (size_t i = 0; i < list.size() && i < 2; ++i)
    if (list[i].first == loop && list[i].second) return list[i].second.Get();

  engine::TemplateRef prefab = LoadResource(aResourceName);
  if (!prefab) return nullptr;
  engine::AudioSource* src = pool->SpawnAudio(prefab, loop);
  if (!src) return nullptr;
  // A reused instance may still carry the scale of its last use. The source can sit on a child, so
  // the scale is set on the instance's root.
  InstanceRoot(src->Object(), pool->Object())->SetLocalScale({1, 1, 1});
  // Recorded only after a successful spawn, so a failed request is tried afresh even within the
  // same frame.
  list.emplace_back(loop, src);
  return src;
}

engine::AudioSource* KXPool::SpawnAS(std::string_view aResourceName) { return _SpawnAS(aResourceName, false); }

// Global sounds skip the per-frame table: two requests in one frame give two sources. Loading
// comes before the pool, so a bad name does not create one.
engine::AudioSource* KXPool::_SpawnAS(std::string_view aResourceName, bool loop) {
  EnsureEngine();
  if (!sAudioEnabled) return nullptr;
  engine::TemplateRef prefab = LoadResource(aResourceName);
  if (!prefab) return nullptr;
  KXSpawnPool* pool = GetGlobalSpawnPool();
  engine::AudioSource* src = pool->SpawnAudio(prefab, loop);
  if (!src) return nullptr;
  InstanceRoot(src->Object(), pool->Object())->SetLocalScale({1, 1, 1});
  return src;
}

// While "a" plays, asking for "a" without restart leaves it running and ignores the new loop flag;
// asking for "b", or for "a" with restart, stops it and spawns anew. If the instance of "a" has
// gone inactive, "a" is spawned again. With music disabled nothing changes, not even the recorded
// name.
void KXPool::PlayMusic(std::string_view aResourceName, bool loop, bool restart) {
  EnsureEngine();
  if (!sMusicEnabled) return;
  if (aResourceName != sGlobalMusicResourceName || restart) {
    StopMusic();
  } else if (auto* cur = sGlobalMusic.Get(); cur && cur->Object()->ActiveInHierarchy()) {
    sGlobalMusicResourceName.assign(aResourceName);
    return;
  }
  // The source is null while sounds are disabled, since that switch gates music too. The name is
  // recorded all the same, and the next request for it finds no source and tries again.
  sGlobalMusic = _SpawnAS(aResourceName, loop);
  sGlobalMusicResourceName.assign(aResourceName);
}

void KXPool::StopMusic() {
  EnsureEngine();
  if (auto* cur = sGlobalMusic.Get()) {
    KXSpawnPool* pool = GetGlobalSpawnPool();
    SceneObject* inst = InstanceRoot(cur->Object(), pool->Object());
    // An inactive instance is taken as already returned, so it is not despawned a second time.
    if (inst->ActiveSelf()) pool->Despawn(inst);
  }
  // The name is kept, so it still tells the last music. Asking for that music again works, because
  // PlayMusic also checks for a live source.
  sGlobalMusic.Reset();
}

void KXPool::SetAudioEnabled(bool value) {
  EnsureEngine();
  // Gates later spawns only; sounds already playing are not stopped, unlike music in
  // SetMusicEnabled.
  sAudioEnabled = value;
}

bool KXPool::GetAudioEnabled() {
  EnsureEngine();
  return sAudioEnabled;
}

void KXPool::SetMusicEnabled(bool value) {
  EnsureEngine();
  sMusicEnabled = value;
  // Enabling does not resume what was stopped: the next PlayMusic has to start it.
  if (!value) StopMusic();
}

bool KXPool::GetMusicEnabled() {
  EnsureEngine();
  return sMusicEnabled;
}

engine::ParticleSystem* KXPool::SpawnPS(engine::Scene* aScene, std::string_view aResourceName) {
  engine::TemplateRef prefab = LoadResource(aResourceName);
  if (!prefab) return nullptr;
  KXSpawnPool* pool = GetSpawnPool(aScene);
  SceneObject* inst = pool->Spawn(prefab);
  inst->SetLocalScale({1, 1, 1});
  // Every effect starts from its beginning, also when the instance is reused.
  gSystemsScratch.clear();
  // Collects nested systems as well as the root's, since each one keeps its own playback time and
  // has to be rewound.
  inst->GetBehavioursInChildren<engine::ParticleSystem>(gSystemsScratch);
  for (engine::ParticleSystem* ps : gSystemsScratch) {
    ps->Stop(false);
    ps->SetTime(0);
    ps->Play(false);
  }
  gSystemsScratch.clear();
  auto* root = inst->GetBehaviour<engine::ParticleSystem>();
  if (!root) {
    // Nothing would ever return it: give it back at once.
    engine::Log::Warning("KXPool: effect " + std::string(aResourceName) + " has no particle system on its root");
    pool->Despawn(inst, pool->Object());
    return nullptr;
  }
  float length = GetParticleSystemLength(root);
  _KXDelayExtention::DelayCall(root, length, [inst] { KXPool::Despawn(inst); });
  return root;
}

float KXPool::GetParticleSystemLength(const engine::ParticleSystem* particleSystem) {
  if (!particleSystem) return 0;
  return engine::ParticleEffectLength(*particleSystem);
}

void KXPool::Despawn(const engine::Behaviour* aComponent) {
  // Null and destroyed components are ignored here, before Object() is called on them.
  if (aComponent && !aComponent->IsDestroyed()) Despawn(aComponent->Object());
}

void KXPool::Despawn(SceneObject* aObj) {
  if (!aObj || aObj->IsDestroyed()) return;
  // The object's scene is looked up at this moment, so objects in the persistent scene go to the
  // global pool.
  KXSpawnPool* pool = GetSpawnPool(aObj->GetScene());
  pool->Despawn(aObj, pool->Object());
}
