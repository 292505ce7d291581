// A software mixer for the game's generated clips: a fixed number of voices, each playing a clip converted
// once to the output's rate and channel count, summed into signed 16-bit frames for a sound device.
// The device's own thread calls Mix while the engine's thread starts, stops and turns sounds, so the voices
// sit behind a lock; the converted clips are only touched by the engine's thread.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/resources/Assets.h"

namespace engine {

class ClipMixer {
 public:
  // `rate` in frames per second, `channels` interleaved per frame; `voices` sounds play at once at most.
  ClipMixer(int rate, int channels, int voices = 32);

  int Rate() const { return rate_; }
  int Channels() const { return channels_; }

  // Starts `clip` under `id`, restarting whatever `id` played. False when the clip is empty or every voice
  // is busy (the sound is dropped, as a device with no free channel would).
  bool Play(const AudioClipRef& clip, std::uint32_t id, bool loop, float volume);
  void Stop(std::uint32_t id);
  // True once a non-looping sound has played to its end, after Stop, and for ids never played; a paused
  // sound is not finished.
  bool IsFinished(std::uint32_t id) const;
  void SetVolume(std::uint32_t id, float volume);
  void SetPaused(std::uint32_t id, bool paused);
  void StopAll();

  // Writes `frames` frames (frames * Channels() samples): the sum of the playing voices, clipped.
  void Mix(std::int16_t* out, int frames);

  int PlayingCount() const;

 private:
  struct Converted {
    AudioClipRef clip;  // keeps the source (and its address, the cache's key) alive
    std::vector<std::int16_t> samples;
    std::size_t frames = 0;
  };
  struct Voice {
    std::uint32_t id = 0;
    std::shared_ptr<const Converted> data;
    std::size_t position = 0;
    float volume = 1;
    bool loop = false;
    bool paused = false;
    bool active = false;
  };
  std::shared_ptr<const Converted> ConvertedFor(const AudioClipRef& clip);
  Voice* Find(std::uint32_t id);
  const Voice* Find(std::uint32_t id) const;

  const int rate_, channels_;
  std::unordered_map<const AudioClip*, std::shared_ptr<const Converted>> converted_;
  mutable std::mutex lock_;
  std::vector<Voice> voices_;
};

}  // namespace engine
