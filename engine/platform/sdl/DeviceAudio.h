// The SDL platform's sound output: the engine's own clip mixer feeding an SDL audio device, one voice per
// playing source. Only the device comes from SDL; mixing, volume, looping and pausing are ours.
#pragma once
#include <SDL2/SDL_audio.h>

#include <memory>
#include <string>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/ClipMixer.h"

namespace engine {

class DeviceAudioOutput : public AudioOutput {
 public:
  // Opens the default device (44.1 kHz stereo asked, whatever rate and channels it offers taken) and starts
  // it; null with `error` set when there is none. The audio subsystem must be initialised.
  static std::unique_ptr<DeviceAudioOutput> Open(std::string& error);
  ~DeviceAudioOutput() override;

  const char* Name() const override { return "sdl_audio"; }
  void Play(const AudioClipRef& clip, std::uint32_t sourceId, bool loop, float volume) override;
  void Stop(std::uint32_t sourceId) override;
  bool IsFinished(std::uint32_t sourceId) const override;
  void SetVolume(std::uint32_t sourceId, float volume) override;
  void SetPaused(std::uint32_t sourceId, bool paused) override;

 private:
  DeviceAudioOutput() = default;
  static void Fill(void* self, Uint8* stream, int bytes);

  SDL_AudioDeviceID device_ = 0;
  std::unique_ptr<ClipMixer> mixer_;  // made once the device says its rate and channels, before it starts
};

}  // namespace engine
