// KXSpawnPool: the component that recycles instances of templates for KXPool. For each template it has spawned
// it keeps a sub-pool with the spawned and the idle instances (in the order they went idle), plus one list of
// every instance currently spawned from it. Instances live under the pool's own object, are never destroyed by
// the pool and are never culled; a new sub-pool preloads one idle instance. Non-looping sounds are watched and
// returned to the pool half a second of game time after their clip has ended, unless a later spawn has taken
// the instance over meanwhile. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"

namespace engine {
class AudioSource;
}

class KXSpawnPool : public engine::Behaviour {
 public:
  // The sound watches have room for a burst of sounds from the start.
  KXSpawnPool() {
    mAudioWatches.reserve(32);
    mDueWatches.reserve(32);
  }

  // The key in an audio instance's KXGameObjectData under which the owning spawn's sequence number lives.
  static constexpr std::string_view kAudioSeqKey = "audio_序列id";
  // Numbers every non-looping sound spawn, across all pools.
  static std::int32_t sAudio序列ID;

  // Reuses the idle instance that has been idle longest, or creates one; the instance is placed at the origin
  // with identity rotation under the pool and receives "OnSpawned". Null for a null template.
  engine::SceneObject* Spawn(const engine::TemplateRef& aPrefab);
  // Spawns the template's object and plays its audio source, looping or watched (see above). Null when the
  // template is null or its object carries no audio source (the instance then goes back to the pool).
  engine::AudioSource* SpawnAudio(const engine::TemplateRef& aPrefab, bool aLoop);
  // Builds idle instances of the template until at least `aIdle` are waiting, asleep until spawned (effects
  // with their particle storage taken, sounds with their sequence entry): for what is known to come later, so
  // that it is built while building is expected rather than when it is needed.
  void Preload(const engine::TemplateRef& aPrefab, size_t aIdle);
  // Returns a spawned instance to its sub-pool: "OnDespawned" to it and its descendants, then it is
  // deactivated. Despawning an idle instance or one the pool does not know only writes a log line. With a new
  // parent the instance is first re-parented under it, keeping its local placement.
  void Despawn(engine::SceneObject* aInstance);
  void Despawn(engine::SceneObject* aInstance, engine::SceneObject* aNewParent);

  // Inspection.
  bool IsSpawned(const engine::SceneObject* aInstance) const;
  size_t SpawnedCount() const { return mSpawned.size(); }
  size_t SpawnedCount(const engine::TemplateRef& aPrefab) const;
  size_t IdleCount(const engine::TemplateRef& aPrefab) const;
  size_t PendingAudioWatches() const { return mAudioWatches.size(); }

  void Update() override;

 private:
  struct SubPool {
    engine::TemplateRef prefab;
    std::vector<engine::Handle<engine::SceneObject>> spawned;
    std::vector<engine::Handle<engine::SceneObject>> despawned;
    size_t instances = 0;  // built from this template, spawned or idle
  };
  struct AudioWatch {
    engine::Handle<engine::SceneObject> instance;
    engine::Handle<engine::AudioSource> source;
    std::int32_t seq = 0;
    double due = 0;
  };

  SubPool& GetOrCreateSubPool(const engine::TemplateRef& aPrefab);
  const SubPool* FindSubPool(const engine::Template* aPrefab) const;
  engine::SceneObject* CreateInstance(SubPool& aSub, bool aActive);
  void FinishWatch(const AudioWatch& aWatch);

  std::vector<std::unique_ptr<SubPool>> mSubPools;
  std::unordered_map<const engine::Template*, SubPool*> mByPrefab;
  // Which sub-pool made each instance, so that a despawn finds it without searching every list.
  std::unordered_map<const engine::SceneObject*, SubPool*> mOwner;
  std::vector<engine::Handle<engine::SceneObject>> mSpawned;
  std::vector<AudioWatch> mAudioWatches;
  std::vector<AudioWatch> mDueWatches;  // reused scratch for the watches that fall due in a frame
};
