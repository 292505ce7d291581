// The software mixer: conversion of clips to the output's format, voices, and the sum the device plays.
#include "engine/audio/ClipMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Converts clips to 16-bit samples at the device's rate and sums the sounding voices into the
// buffer the device passes in. Play gets the samples from ConvertedFor before it takes lock_, then
// hands them to a free voice; Mix moves that voice forward until it ends or is stopped. The
// conversion table has no lock, so Play must stay on one thread. Rate, channels and voices are
// raised to at least 1, so the divisions by them never meet a zero.
ClipMixer::ClipMixer(int rate, int channels, int voices)
    : rate_(std::max(1, rate)), channels_(std::max(1, channels)), voices_(static_cast<size_t>(std::max(1, voices))) {}

std::shared_ptr<const ClipMixer::Converted> ClipMixer::ConvertedFor(const AudioClipRef& clip) {
  // The clip's address is the key, so samples altered after its first play are not heard: the
  // first conversion is reused.
  auto it = converted_.find(clip.get());
  if (it != converted_.end()) return it->second;
  // Resampled linearly to the output's rate and spread to its channels (a mono clip on every one).
  auto c = std::make_shared<Converted>();
  c->clip = clip;
  const int inCh = std::max(1, clip->channels);
  const std::vector<float>& samples = clip->Samples();  // a clip made later is made now, at its first play
  const size_t inFrames = samples.size() / static_cast<size_t>(inCh);
  const double ratio = clip->sampleRate > 0 ? static_cast<double>(clip->sampleRate) / rate_ : 1.0;
  // The ratio is input frames per output frame: 22050 Hz into 44100 gives 0.5, so 1000 frames
  // become 2000 and output frame 3 reads position 1.5, halfway between frames 1 and 2. An empty
  // clip skips the loop, where inFrames - 1 would wrap.
  c->frames = inFrames == 0 ? 0 : static_cast<size_t>(static_cast<double>(inFrames) / ratio);
  c->samples.resize(c->frames * static_cast<size_t>(channels_));
  for (size_t f = 0; f < c->frames; ++f) {
    const double pos = static_cast<double>(f) * ratio;
    const size_t i0 = std::min(inFrames - 1, static_cast<size_t>(pos));
    const size_t i1 = std::min(inFrames - 1, i0 + 1);
    const float t = static_cast<float>(pos - static_cast<double>(i0));
    for (int ch = 0; ch < channels_; ++ch) {
      // Output channels beyond the clip's own repeat its last one; a stereo clip on a mono output
      // plays only its first channel.
      const size_t sc = static_cast<size_t>(std::min(ch, inCh - 1));
      const float a = samples[i0 * static_cast<size_t>(inCh) + sc];
      const float b = samples[i1 * static_cast<size_t>(inCh) + sc];
      const float v = std::clamp(a + (b - a) * t, -1.f, 1.f);
      c->samples[f * static_cast<size_t>(channels_) + static_cast<size_t>(ch)] =
          static_cast<std::int16_t>(std::lrint(v * 32767.f));
    }
  }
  converted_.emplace(clip.get(), c);
  return c;
}

// The caller must hold lock_ for as long as it uses the pointer.
ClipMixer::Voice* ClipMixer::Find(std::uint32_t id) {
  for (Voice& v : voices_)
    if (v.active && v.id == id) return &v;
  return nullptr;
}

const ClipMixer::Voice* ClipMixer::Find(std::uint32_t id) const {
  return const_cast<ClipMixer*>(this)->Find(id);
}

bool ClipMixer::Play(const AudioClipRef& clip, std::uint32_t id, bool loop, float volume) {
  // Stop takes lock_ itself, so it must come before the lock below. It keeps an id from sitting on
  // two voices, and the old sound ends even when Play then returns false.
  Stop(id);
  if (!clip || clip->SampleCount() == 0) return false;
  auto data = ConvertedFor(clip);  // outside the lock: making a clip may take a while
  if (data->frames == 0) return false;
  std::lock_guard<std::mutex> hold(lock_);
  for (Voice& v : voices_) {
    if (v.active) continue;
    v = Voice{id, std::move(data), 0, std::clamp(volume, 0.f, 1.f), loop, false, true};
    return true;
  }
  return false;
}

void ClipMixer::Stop(std::uint32_t id) {
  std::lock_guard<std::mutex> hold(lock_);
  if (Voice* v = Find(id)) *v = Voice{};
}

void ClipMixer::StopAll() {
  std::lock_guard<std::mutex> hold(lock_);
  for (Voice& v : voices_) v = Voice{};
}

bool ClipMixer::IsFinished(std::uint32_t id) const {
  std::lock_guard<std::mutex> hold(lock_);
  return Find(id) == nullptr;
}

void ClipMixer::SetVolume(std::uint32_t id, float volume) {
  std::lock_guard<std::mutex> hold(lock_);
  if (Voice* v = Find(id)) v->volume = std::clamp(volume, 0.f, 1.f);
}

void ClipMixer::SetPaused(std::uint32_t id, bool paused) {
  std::lock_guard<std::mutex> hold(lock_);
  if (Voice* v = Find(id)) v->paused = paused;
}

int ClipMixer::PlayingCount() const {
  std::lock_guard<std::mutex> hold(lock_);
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

void ClipMixer::Mix(std::int16_t* out, int frames) {
  // In pieces through a small sum on the stack: the device's thread must not allocate.
  constexpr int kPiece = 256;
  float sum[kPiece * 8];
  const int ch = channels_;
  const int piece = std::max(1, std::min(kPiece, kPiece * 8 / ch));
  std::lock_guard<std::mutex> hold(lock_);
  for (int done = 0; done < frames;) {
    const int n = std::min(piece, frames - done);
    const size_t count = static_cast<size_t>(n) * static_cast<size_t>(ch);
    std::fill(sum, sum + count, 0.f);
    for (Voice& v : voices_) {
      if (!v.active || v.paused) continue;
      const Converted& d = *v.data;
      size_t at = 0;
      // A loop shorter than the piece wraps inside it: 100 frames fill 256 as 100 + 100 + 56. Play
      // refuses clips of 0 frames, which would keep a looping voice here forever.
      while (at < count) {
        const size_t left = (d.frames - v.position) * static_cast<size_t>(ch);
        const size_t take = std::min(left, count - at);
        const std::int16_t* src = d.samples.data() + v.position * static_cast<size_t>(ch);
        for (size_t i = 0; i < take; ++i) sum[at + i] += static_cast<float>(src[i]) * v.volume;
        at += take;
        v.position += take / static_cast<size_t>(ch);
        if (v.position < d.frames) continue;
        if (!v.loop) {
          // Its samples stay in the conversion table: nothing is freed on this thread.
          v.active = false;
          break;
        }
        v.position = 0;
      }
    }
    std::int16_t* dst = out + static_cast<size_t>(done) * static_cast<size_t>(ch);
    // The sum is already in 16-bit scale: two voices at 30000 make 60000, which is held at 32767
    // instead of wrapping to a negative sample.
    for (size_t i = 0; i < count; ++i)
      dst[i] = static_cast<std::int16_t>(std::lrint(std::clamp(sum[i], -32768.f, 32767.f)));
    done += n;
  }
}

}  // namespace engine
