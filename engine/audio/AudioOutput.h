// The sound output behind the audio System: a small interface that a device backend implements (the windowed
// runtime's mixer output) and a null output for headless runs. Sources are named by a numeric id that the
// audio System hands out; playing an id that is already playing restarts it with the new clip.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/resources/Assets.h"

namespace engine {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual const char* Name() const = 0;
  virtual void Play(const AudioClipRef& clip, std::uint32_t sourceId, bool loop, float volume) = 0;
  virtual void Stop(std::uint32_t sourceId) = 0;
  // True once a non-looping sound has played to its end, after Stop, and for ids never played.
  virtual bool IsFinished(std::uint32_t sourceId) const = 0;
  virtual void SetVolume(std::uint32_t sourceId, float volume) = 0;
  virtual void SetPaused(std::uint32_t sourceId, bool paused) = 0;
  // Called once per frame with the frame's real (unscaled) seconds; a device output may ignore it.
  virtual void Advance(double /*realSeconds*/) {}
};

// No device: keeps each sound's play position in real time, so a non-looping sound finishes once its clip's
// length has passed, as it would on a device (sound does not slow down with the game's time scale).
class NullAudioOutput : public AudioOutput {
 public:
  NullAudioOutput() { voices_.reserve(64); }
  const char* Name() const override { return "null"; }
  void Play(const AudioClipRef& clip, std::uint32_t sourceId, bool loop, float volume) override;
  void Stop(std::uint32_t sourceId) override;
  bool IsFinished(std::uint32_t sourceId) const override;
  void SetVolume(std::uint32_t sourceId, float volume) override;
  void SetPaused(std::uint32_t sourceId, bool paused) override;
  void Advance(double realSeconds) override;

  // For tests and diagnostics.
  int PlayingCount() const;
  float VolumeOf(std::uint32_t sourceId) const;
  std::int64_t PlaysStarted() const { return playsStarted_; }

 private:
  struct Voice {
    std::uint32_t id;
    double length;
    double position;
    float volume;
    bool loop;
    bool paused;
  };
  Voice* FindVoice(std::uint32_t id);
  const Voice* FindVoice(std::uint32_t id) const;
  std::vector<Voice> voices_;
  std::int64_t playsStarted_ = 0;
};

}  // namespace engine
