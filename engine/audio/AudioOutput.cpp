// The null sound output: voices that only keep time.
#include "engine/audio/AudioOutput.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Makes no sound: it keeps one record per source id and moves its position along with real time,
// so callers can ask when a sound would have ended. Play writes the record, Advance moves it,
// IsFinished reads it and Stop erases it. Lookups are linear, and a pointer from FindVoice holds
// only until a voice is added or erased.
NullAudioOutput::Voice* NullAudioOutput::FindVoice(std::uint32_t id) {
  for (auto& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

const NullAudioOutput::Voice* NullAudioOutput::FindVoice(std::uint32_t id) const {
  for (auto& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

void NullAudioOutput::Play(const AudioClipRef& clip, std::uint32_t sourceId, bool loop, float volume) {
  // The length is read once, here; without a clip it is 0, so a non-looping voice counts as
  // finished at once.
  Voice v{sourceId, clip ? clip->Length() : 0.0, 0.0, std::clamp(volume, 0.f, 1.f), loop, false};
  ++playsStarted_;
  if (Voice* old = FindVoice(sourceId)) *old = v;
  else voices_.push_back(v);
}

void NullAudioOutput::Stop(std::uint32_t sourceId) {
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == sourceId; }),
                voices_.end());
}

bool NullAudioOutput::IsFinished(std::uint32_t sourceId) const {
  const Voice* v = FindVoice(sourceId);
  return !v || (!v->loop && v->position >= v->length);
}

void NullAudioOutput::SetVolume(std::uint32_t sourceId, float volume) {
  if (Voice* v = FindVoice(sourceId)) v->volume = std::clamp(volume, 0.f, 1.f);
}

void NullAudioOutput::SetPaused(std::uint32_t sourceId, bool paused) {
  if (Voice* v = FindVoice(sourceId)) v->paused = paused;
}

void NullAudioOutput::Advance(double realSeconds) {
  // Written as a negation so that NaN is turned away along with zero and negative steps.
  if (!(realSeconds > 0)) return;
  for (auto& v : voices_) {
    if (v.paused) continue;
    v.position += realSeconds;
    // fmod also copes with a step longer than the clip: length 2 and position 6.25 wrap to 0.25.
    if (v.loop && v.length > 0 && v.position >= v.length) v.position = std::fmod(v.position, v.length);
  }
  // Finished voices stay until their source has seen them finish and stops them.
}

int NullAudioOutput::PlayingCount() const {
  int n = 0;
  for (auto& v : voices_)
    if (!v.paused && (v.loop || v.position < v.length)) ++n;
  return n;
}

float NullAudioOutput::VolumeOf(std::uint32_t sourceId) const {
  const Voice* v = FindVoice(sourceId);
  return v ? v->volume : 0.f;
}

}  // namespace engine
