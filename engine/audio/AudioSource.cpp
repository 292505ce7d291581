// Audio source playback state and the audio System.
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
// Keeps each source's flags and play position in step with the voice that the output holds under
// the source's id. Play registers the source and starts the voice, and BeginFrame then follows it
// until the output reports its end. Play, Awake and OnEnable reach the system through Audio(),
// while stopping, pausing and volume changes use OutputIfAny() and only update the source's own
// state when there is no engine or audio system.
AudioSystem* Audio() {
  Engine* e = Engine::Current();
  return e ? &e->GetSystem<AudioSystem>() : nullptr;
}
AudioOutput* OutputIfAny() {
  Engine* e = Engine::Current();
  AudioSystem* a = e ? e->FindSystem<AudioSystem>() : nullptr;
  return a ? &a->Output() : nullptr;
}
}  // namespace

// ---- source ----

void AudioSource::Awake() {
  if (AudioSystem* a = Audio()) id_ = a->NewId();
}

void AudioSource::OnEnable() {
  if (AudioSystem* a = Audio()) a->Add(this);
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (Engine* e = Engine::Current())
    if (auto* a = e->FindSystem<AudioSystem>()) a->Remove(this);
}

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Play() {
  if (!clip) {
    Log::Warning("AudioSource on " + (Object() ? Object()->Path() : std::string("(no object)")) +
                 ": Play without a clip");
    return;
  }
  if (!IsActiveAndEnabled()) {
    Log::Warning("AudioSource on " + (Object() ? Object()->Path() : std::string("(no object)")) +
                 ": cannot play while disabled or inactive");
    return;
  }
  AudioSystem* a = Audio();
  if (!a) return;
  // Ids start at 1, so 0 means that Awake has not been able to fetch one.
  if (id_ == 0) id_ = a->NewId();
  a->Add(this);
  a->Output().Play(clip, id_, loop, volume_);
  playing_ = true;
  paused_ = false;
  // BeginFrame wraps by this copy, so changing loop during playback does not disturb the position
  // of the current sound.
  playingLoop_ = loop;
  time_ = 0;
}

void AudioSource::Stop() {
  if (playing_)
    if (AudioOutput* out = OutputIfAny()) out->Stop(id_);
  playing_ = false;
  paused_ = false;
  time_ = 0;
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  if (AudioOutput* out = OutputIfAny()) out->SetPaused(id_, true);
}

void AudioSource::UnPause() {
  if (!playing_ || !paused_) return;
  paused_ = false;
  if (AudioOutput* out = OutputIfAny()) out->SetPaused(id_, false);
}

void AudioSource::SetVolume(float v) {
  // std::clamp would let NaN through, so non-finite values become silence first.
  volume_ = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
  if (playing_)
    if (AudioOutput* out = OutputIfAny()) out->SetVolume(id_, volume_);
}

// ---- system ----

AudioSystem::AudioSystem() : output_(std::make_unique<NullAudioOutput>()) {}

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> out) {
  if (!out) out = std::make_unique<NullAudioOutput>();
  // The voices live in the old output, so they are stopped there before it is replaced. The
  // sources stay registered and keep their ids for the next Play.
  for (AudioSource* s : sources_)
    if (s->playing_) {
      output_->Stop(s->id_);
      s->playing_ = s->paused_ = false;
      s->time_ = 0;
    }
  output_ = std::move(out);
}

void AudioSystem::BeginFrame() {
  const double dt = Engine::Get().TimeData().unscaledDeltaTime;
  // Advancing first lets a clip that ends within this step be noticed in the same frame.
  output_->Advance(dt);
  for (size_t i = 0; i < sources_.size(); ++i) {
    AudioSource* s = sources_[i];
    if (!s->playing_ || s->paused_) continue;
    if (output_->IsFinished(s->id_)) {
      // An ended voice still has to be stopped: the null output, for one, keeps it in its list
      // until then.
      output_->Stop(s->id_);
      s->playing_ = false;
      s->time_ = 0;
      continue;
    }
    s->time_ += dt;
    const double len = s->clip ? s->clip->Length() : 0.0;
    if (s->playingLoop_ && len > 0 && s->time_ >= len) s->time_ = std::fmod(s->time_, len);
    else if (len > 0 && s->time_ > len) s->time_ = len;
  }
}

}  // namespace engine
