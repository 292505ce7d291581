// Audio sources and the audio System. An AudioSource behaviour plays one clip at a time (play, stop, pause,
// loop, volume, play on awake, play position); it stops when disabled or destroyed. AudioSystem (a System,
// Order 600) owns the sound output (the null output until a device output is installed), hands each source an
// id, and once per frame, at the start of the frame, advances the output by the frame's real time and marks
// sources whose non-looping clip has ended as no longer playing. Play positions therefore run in real time, as
// sound does on a device: the game's time scale does not stretch them.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/System.h"
#include "engine/resources/Assets.h"

namespace engine {

class AudioSource : public Behaviour {
 public:
  AudioClipRef clip;
  bool loop = false;
  bool playOnAwake = false;

  // Starts the clip from its beginning (also when already playing). Without a clip it warns and does nothing.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Playing and not paused.
  bool IsPlaying() const { return playing_ && !paused_; }
  bool IsPaused() const { return playing_ && paused_; }
  float Volume() const { return volume_; }
  void SetVolume(float v);  // clamped to 0..1
  // Seconds into the clip (wraps while looping); 0 when stopped.
  float Time() const { return static_cast<float>(time_); }
  float ClipLength() const { return clip ? clip->Length() : 0.f; }
  std::uint32_t Id() const { return id_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  std::uint32_t id_ = 0;
  double time_ = 0;
  float volume_ = 1;
  bool playing_ = false;
  bool paused_ = false;
  bool playingLoop_ = false;   // the loop flag the current sound was started with
};

class AudioSystem : public System {
 public:
  AudioSystem();
  int Order() const override { return 600; }
  void BeginFrame() override;

  // Installs a device output (the windowed runtime does); sources that were playing go quiet.
  void SetOutput(std::unique_ptr<AudioOutput> out);
  AudioOutput& Output() { return *output_; }
  // The null output when it is the one in use, else none.
  NullAudioOutput* Null() { return dynamic_cast<NullAudioOutput*>(output_.get()); }
  size_t SourceCount() const { return sources_.size(); }

  std::uint32_t NewId() { return nextId_++; }
  void Add(AudioSource* s) { sources_.Add(*s); }
  void Remove(AudioSource* s) { sources_.Remove(*s); }

 private:
  std::unique_ptr<AudioOutput> output_;
  ComponentRegistry<AudioSource> sources_{RegistryOrder::Kept, 128};
  std::uint32_t nextId_ = 1;
};

}  // namespace engine
