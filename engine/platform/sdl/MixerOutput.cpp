// SDL2_mixer playback of generated clips.
#include "engine/platform/sdl/MixerOutput.h"

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

// Takes the rate and channel count of the already opened mixer, keeping the defaults when none is
// open. Play ends the source's previous sound, converts the clip on first use and records the
// channel it got in two maps, one for each direction. The other calls go through ChannelOf, which
// trusts a pairing only when both maps agree.
MixerOutput::MixerOutput() {
  int freq = 0, ch = 0;
  Uint16 fmt = 0;
  if (Mix_QuerySpec(&freq, &fmt, &ch)) {
    rate_ = freq;
    channels_ = ch;
  }
}

MixerOutput::~MixerOutput() {
  Mix_HaltChannel(-1);
  for (auto& [k, c] : chunks_) {
    Mix_FreeChunk(c.chunk);
    // Mix_QuickLoad_RAW leaves the samples owned by the caller, so Mix_FreeChunk does not release
    // them.
    std::free(c.buffer);
  }
}

Mix_Chunk* MixerOutput::ChunkFor(const AudioClipRef& clip) {
  auto it = chunks_.find(clip.get());
  if (it != chunks_.end()) return it->second.chunk;
  // Resample linearly to the device rate and spread to its channels, as signed 16-bit samples.
  const int inCh = std::max(1, clip->channels);
  const std::vector<float>& samples = clip->Samples();  // a clip made later is made now, at its first play
  const size_t inFrames = samples.size() / static_cast<size_t>(inCh);
  // Input frames per output frame: a 22050 Hz clip at 44100 gives 0.5, so 100 frames become 200
  // and output frame 3 reads position 1.5, midway between frames 1 and 2.
  const double ratio = clip->sampleRate > 0 ? static_cast<double>(clip->sampleRate) / rate_ : 1.0;
  const size_t outFrames = inFrames == 0 ? 0 : static_cast<size_t>(static_cast<double>(inFrames) / ratio);
  const size_t bytes = outFrames * static_cast<size_t>(channels_) * sizeof(Sint16);
  auto* buf = static_cast<std::uint8_t*>(std::malloc(std::max<size_t>(bytes, 4)));
  auto* out = reinterpret_cast<Sint16*>(buf);
  for (size_t f = 0; f < outFrames; ++f) {
    double pos = static_cast<double>(f) * ratio;
    size_t i0 = std::min(inFrames - 1, static_cast<size_t>(pos));
    // Past the last frame there is nothing to blend towards, so that frame is held.
    size_t i1 = std::min(inFrames - 1, i0 + 1);
    float t = static_cast<float>(pos - static_cast<double>(i0));
    for (int c = 0; c < channels_; ++c) {
      // Mono feeds every output channel; input channels beyond the device's are dropped.
      int sc = std::min(c, inCh - 1);
      float a = samples[i0 * static_cast<size_t>(inCh) + static_cast<size_t>(sc)];
      float b = samples[i1 * static_cast<size_t>(inCh) + static_cast<size_t>(sc)];
      float v = std::clamp(a + (b - a) * t, -1.f, 1.f);
      out[f * static_cast<size_t>(channels_) + static_cast<size_t>(c)] = static_cast<Sint16>(std::lrint(v * 32767.f));
    }
  }
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(buf, static_cast<Uint32>(bytes));
  chunks_[clip.get()] = Converted{clip, chunk, buf};
  return chunk;
}

// If source 7 played on channel 2 and source 9 now has it, 7 yields -1, so stopping 7 cannot
// silence 9.
int MixerOutput::ChannelOf(std::uint32_t id) const {
  auto it = channelOfSource_.find(id);
  if (it == channelOfSource_.end()) return -1;
  auto back = sourceOfChannel_.find(it->second);
  // The channel may have been taken over by a later sound.
  return back != sourceOfChannel_.end() && back->second == id ? it->second : -1;
}

void MixerOutput::Play(const AudioClipRef& clip, std::uint32_t id, bool loop, float volume) {
  Stop(id);
  if (!clip || clip->SampleCount() == 0) return;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return;
  int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (ch < 0) return;  // every channel busy: this sound is dropped
  // The channel is known only once playback starts, so its volume is set afterwards; it may still
  // carry an earlier sound's level.
  Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
  channelOfSource_[id] = ch;
  sourceOfChannel_[ch] = id;
}

void MixerOutput::Stop(std::uint32_t id) {
  int ch = ChannelOf(id);
  if (ch >= 0) {
    Mix_HaltChannel(ch);
    sourceOfChannel_.erase(ch);
  }
  // Erased even when the channel has passed to another source, so no stale entry stays behind.
  channelOfSource_.erase(id);
}

bool MixerOutput::IsFinished(std::uint32_t id) const {
  int ch = ChannelOf(id);
  // A source that was never started, was dropped or lost its channel counts as finished; a paused
  // one does not.
  return ch < 0 || (!Mix_Playing(ch) && !Mix_Paused(ch));
}

void MixerOutput::SetVolume(std::uint32_t id, float volume) {
  int ch = ChannelOf(id);
  if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

void MixerOutput::SetPaused(std::uint32_t id, bool paused) {
  int ch = ChannelOf(id);
  if (ch < 0) return;
  if (paused)
    Mix_Pause(ch);
  else
    Mix_Resume(ch);
}

}  // namespace engine
