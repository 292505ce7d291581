// KXPool: the framework's static facade over the object pools. Templates are loaded once per resource name
// (names that fail to load are remembered too); every loaded scene that spawns something gets its own pool
// ("KXpool_" + scene name), and one global pool in the persistent scene serves sounds and music so that they
// play on across scene changes. Effects restart on every spawn and go back to their pool when they have run
// their length; scene sounds asked for twice in one frame with the same loop flag are spawned once.
// Main thread only. The static state belongs to the running engine and starts afresh with a new one.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "framework/core/KXSpawnPool.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine

class KXPool {
 public:
  KXPool() = delete;

  // The name of the global pool's object, in the persistent scene.
  static constexpr const char* kGlobalPoolName = "KXpool_sdfadfasdfsdfasdfasdfasdfasdfxciuytre";

  // The template under the resource name, loaded once; none (with a message box) when there is none.
  static engine::TemplateRef LoadResource(std::string_view resourceName);
  static KXSpawnPool* GetGlobalSpawnPool();
  static KXSpawnPool* GetSpawnPool(engine::Scene* aScene);

  // The spawned scene object, or null when the template could not be loaded.
  static engine::SceneObject* SpawnGO(engine::Scene* aScene, std::string_view aResourceName);
  // Sounds on a scene's pool (non-looping, or with a loop flag) and on the global pool. Null while sounds are
  // disabled or when the resource has no sound.
  static engine::AudioSource* SpawnAS(engine::Scene* aScene, std::string_view aResourceName);
  static engine::AudioSource* _SpawnAS(engine::Scene* aScene, std::string_view aResourceName, bool loop);
  static engine::AudioSource* SpawnAS(std::string_view aResourceName);
  static engine::AudioSource* _SpawnAS(std::string_view aResourceName, bool loop);

  static void PlayMusic(std::string_view aResourceName, bool loop, bool restart);
  static void StopMusic();
  static void SetAudioEnabled(bool value);
  static bool GetAudioEnabled();
  static void SetMusicEnabled(bool value);
  static bool GetMusicEnabled();

  // The effect's root particle system, restarted, and despawned when it has run its length; null when the
  // template could not be loaded or carries no particle system on its root.
  static engine::ParticleSystem* SpawnPS(engine::Scene* aScene, std::string_view aResourceName);
  // Seconds the effect lasts, or -1 for a looping one.
  static float GetParticleSystemLength(const engine::ParticleSystem* particleSystem);

  // Returns the object (or the component's object) to the pool of its own scene.
  static void Despawn(const engine::Behaviour* aComponent);
  static void Despawn(engine::SceneObject* aObj);

  // The music instance currently playing (or none) and the name of the current or last music.
  static engine::AudioSource* GlobalMusic() { return sGlobalMusic.Get(); }
  static const std::string& GlobalMusicResourceName() { return sGlobalMusicResourceName; }

 private:
  // Forgets everything held for an engine that is no longer the running one.
  static void EnsureEngine();

  static std::map<std::string, engine::TemplateRef, std::less<>> mDictGameObject;
  static engine::Handle<KXSpawnPool> sGlobalSpawnPoolForAudio;
  static engine::Handle<engine::AudioSource> sGlobalMusic;
  static std::string sGlobalMusicResourceName;
  // Keyed by scene id (unique for the life of the process); created on first use.
  static std::optional<std::unordered_map<int, engine::Handle<KXSpawnPool>>> sSceneToPool;
  static std::int32_t sSceneLastFrame;
  // Per scene id, per resource name: the (loop flag, source) pairs spawned in the current frame.
  using FrameSounds = std::vector<std::pair<bool, engine::Handle<engine::AudioSource>>>;
  static std::unordered_map<int, std::map<std::string, FrameSounds, std::less<>>> sMySceneFrameAudioSources;
  static bool sAudioEnabled;
  static bool sMusicEnabled;
};
