// The SDL platform's audio device: generated clips played through SDL2_mixer, one mixer channel per
// playing source. Clips are converted once to the device's format and kept while the output lives.
#pragma once
#include <cstdint>
#include <map>
#include <unordered_map>

#include "engine/audio/AudioOutput.h"

struct Mix_Chunk;

namespace engine {

class MixerOutput : public AudioOutput {
 public:
  MixerOutput();
  ~MixerOutput() override;
  const char* Name() const override { return "sdl_mixer"; }
  void Play(const AudioClipRef& clip, std::uint32_t sourceId, bool loop, float volume) override;
  void Stop(std::uint32_t sourceId) override;
  bool IsFinished(std::uint32_t sourceId) const override;
  void SetVolume(std::uint32_t sourceId, float volume) override;
  void SetPaused(std::uint32_t sourceId, bool paused) override;

 private:
  struct Converted {
    AudioClipRef clip;  // keeps the source alive as long as the chunk
    Mix_Chunk* chunk = nullptr;
    std::uint8_t* buffer = nullptr;
  };
  Mix_Chunk* ChunkFor(const AudioClipRef& clip);
  int ChannelOf(std::uint32_t id) const;
  std::unordered_map<const AudioClip*, Converted> chunks_;
  std::map<std::uint32_t, int> channelOfSource_;
  std::map<int, std::uint32_t> sourceOfChannel_;
  int rate_ = 44100, channels_ = 2;
};

}  // namespace engine
