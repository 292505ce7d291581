// The SDL audio device behind the clip mixer.
#include "engine/platform/sdl/DeviceAudio.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace engine {

std::unique_ptr<DeviceAudioOutput> DeviceAudioOutput::Open(std::string& error) {
  std::unique_ptr<DeviceAudioOutput> out(new DeviceAudioOutput());
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &DeviceAudioOutput::Fill;
  want.userdata = out.get();
  SDL_AudioSpec have{};
  // Opened paused: the device asks for nothing until the mixer exists.
  out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                     SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (out->device_ == 0) {
    error = SDL_GetError();
    return nullptr;
  }
  out->mixer_ = std::make_unique<ClipMixer>(have.freq, have.channels);
  SDL_PauseAudioDevice(out->device_, 0);
  return out;
}

DeviceAudioOutput::~DeviceAudioOutput() {
  // Closing waits for the device's thread, so the mixer is out of use before it goes.
  if (device_) SDL_CloseAudioDevice(device_);
}

void DeviceAudioOutput::Fill(void* self, Uint8* stream, int bytes) {
  auto* out = static_cast<DeviceAudioOutput*>(self);
  if (!out->mixer_) {
    std::memset(stream, 0, static_cast<size_t>(bytes));
    return;
  }
  const int frameBytes = static_cast<int>(sizeof(std::int16_t)) * out->mixer_->Channels();
  out->mixer_->Mix(reinterpret_cast<std::int16_t*>(stream), bytes / frameBytes);
}

void DeviceAudioOutput::Play(const AudioClipRef& clip, std::uint32_t id, bool loop, float volume) {
  mixer_->Play(clip, id, loop, volume);  // every voice busy: this sound is dropped
}
void DeviceAudioOutput::Stop(std::uint32_t id) { mixer_->Stop(id); }
bool DeviceAudioOutput::IsFinished(std::uint32_t id) const { return mixer_->IsFinished(id); }
void DeviceAudioOutput::SetVolume(std::uint32_t id, float volume) { mixer_->SetVolume(id, volume); }
void DeviceAudioOutput::SetPaused(std::uint32_t id, bool paused) { mixer_->SetPaused(id, paused); }

}  // namespace engine
