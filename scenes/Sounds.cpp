// The game's sounds, generated in code: each "Music/..." resource is a template holding one audio source with
// its clip, so the pool can spawn and recycle it. Every clip is normalised to its own peak (SoundPeak) so that
// the two loudest effects at once, over the music at its source volume, stay below full scale.
#include <array>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipGen.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "game/progression/GamePref.h"
#include "scenes/Templates/Templates.h"

namespace scenes {

namespace {

using namespace engine;
using N = Note;
using L = ClipGen::Layer;

AudioClipRef Normalised(AudioClipRef clip, float peak) {
  ClipGen::Normalize(*clip, peak);
  return clip;
}

// A light, rounded click: a quick upward blip over a tiny noise tick.
AudioClipRef Button(const std::string& name) {
  const L layers[] = {
      {ClipGen::Sweep("blip", Waveform::Sine, 520, 1050, 0.07f, 0.8f, {0.002f, 0.02f, 0.5f, 0.03f}), 0, 1},
      {ClipGen::Noise("tick", 0.012f, 0.3f, {0.0005f, 0.004f, 0.3f, 0.004f}, 0.3f, 3), 0, 1}};
  return ClipGen::Mix(name, layers);
}

// A coin: two bright bell notes a fourth apart, with a quiet octave shimmer.
AudioClipRef Coin(const std::string& name) {
  const N a[] = {{ClipGen::Midi(83), 0.07f, 1}, {ClipGen::Midi(88), 0.22f, 1}};
  const N b[] = {{ClipGen::Midi(95), 0.07f, 1}, {ClipGen::Midi(100), 0.22f, 1}};
  const L layers[] = {
      {ClipGen::Sequence("bell", Waveform::Triangle, a, 0.8f, {0.001f, 0.04f, 0.45f, 0.12f}), 0, 1},
      {ClipGen::Sequence("shimmer", Waveform::Sine, b, 0.8f, {0.001f, 0.03f, 0.3f, 0.1f}), 0, 0.35f}};
  return ClipGen::Mix(name, layers);
}

// A collision: a dull noise thump with a falling body under it.
AudioClipRef Collision(const std::string& name) {
  const L layers[] = {
      {ClipGen::Noise("hit", 0.16f, 0.8f, {0.001f, 0.04f, 0.25f, 0.08f}, 0.65f, 7), 0, 1},
      {ClipGen::Sweep("thud", Waveform::Sine, 190, 55, 0.22f, 0.9f, {0.001f, 0.05f, 0.5f, 0.1f}), 0, 1},
      {ClipGen::Sweep("crack", Waveform::Square, 900, 300, 0.04f, 0.25f, {0.0005f, 0.01f, 0.3f, 0.02f}), 0, 1}};
  return ClipGen::Mix(name, layers);
}

// The income upgrade: a quick rising arpeggio ending on a held chord.
AudioClipRef Upgrade(const std::string& name) {
  const N notes[] = {{ClipGen::Midi(72), 0.07f, 0.8f}, {ClipGen::Midi(76), 0.07f, 0.85f},
                     {ClipGen::Midi(79), 0.07f, 0.9f}, {ClipGen::Midi(84), 0.07f, 1}};
  const float chord[] = {ClipGen::Midi(84), ClipGen::Midi(88), ClipGen::Midi(91)};
  const L layers[] = {
      {ClipGen::Sequence("arp", Waveform::Triangle, notes, 0.8f, {0.002f, 0.02f, 0.7f, 0.03f}), 0, 1},
      {ClipGen::Chord("held", Waveform::Sine, chord, 0.35f, 0.7f, {0.005f, 0.1f, 0.5f, 0.2f}), 0.28f, 1}};
  return ClipGen::Mix(name, layers);
}

// Victory: a short fanfare, the tune on a soft square and a harmony a third below on a triangle.
AudioClipRef Victory(const std::string& name) {
  const int tune[] = {72, 76, 79, 84, 79, 84};
  const int harm[] = {69, 72, 76, 81, 76, 79};
  const float len[] = {0.11f, 0.11f, 0.11f, 0.22f, 0.1f, 0.55f};
  std::array<N, 6> t{}, h{};
  for (size_t i = 0; i < t.size(); ++i) {
    t[i] = {ClipGen::Midi(tune[i]), len[i], 1};
    h[i] = {ClipGen::Midi(harm[i]), len[i], 1};
  }
  const L layers[] = {
      {ClipGen::Sequence("tune", Waveform::Square, t, 0.5f, {0.004f, 0.05f, 0.6f, 0.06f}), 0, 1},
      {ClipGen::Sequence("harm", Waveform::Triangle, h, 0.6f, {0.004f, 0.05f, 0.7f, 0.06f}), 0, 1}};
  return ClipGen::Mix(name, layers);
}

// Defeat: a falling phrase that sags at the end.
AudioClipRef Defeat(const std::string& name) {
  const N notes[] = {{ClipGen::Midi(67), 0.18f, 1}, {ClipGen::Midi(63), 0.18f, 1}, {ClipGen::Midi(60), 0.18f, 1}};
  const L layers[] = {
      {ClipGen::Sequence("fall", Waveform::Triangle, notes, 0.8f, {0.01f, 0.08f, 0.7f, 0.08f}), 0, 1},
      {ClipGen::Sweep("sag", Waveform::Triangle, ClipGen::Midi(55), ClipGen::Midi(53), 0.6f, 0.8f,
                      {0.01f, 0.1f, 0.7f, 0.3f}), 0.54f, 1}};
  return ClipGen::Mix(name, layers);
}

// Background music: an eight-bar loop at 120 beats a minute (a quaver is 0.25 s): a bouncing triangle bass,
// a soft square tune and a noise hat on the off-beats. Its length is a whole number of bars so it loops clean.
AudioClipRef Music(const std::string& name) {
  constexpr float kStep = 0.25f;
  std::array<N, 32> mel{}, bass{};
  const int tune[32] = {76, 79, 84, 79, 76, 79, 83, 79, 74, 77, 81, 77, 74, 77, 79, 77,
                        72, 76, 79, 76, 72, 76, 79, 84, 71, 74, 79, 74, 71, 74, 77, 74};
  const int root[4] = {48, 45, 41, 43};
  for (size_t i = 0; i < 32; ++i) {
    mel[i] = {ClipGen::Midi(tune[i]), kStep, i % 4 == 0 ? 1.f : 0.75f};
    bass[i] = {ClipGen::Midi(root[i / 8] + (i % 2 ? 12 : 0)), kStep, 1};
  }
  std::vector<L> layers = {
      {ClipGen::Sequence("melody", Waveform::Square, mel, 0.3f, {0.005f, 0.06f, 0.45f, 0.05f}), 0, 1},
      {ClipGen::Sequence("bass", Waveform::Triangle, bass, 0.6f, {0.005f, 0.05f, 0.7f, 0.03f}), 0, 1}};
  AudioClipRef hat = ClipGen::Noise("hat", 0.05f, 0.25f, {0.001f, 0.02f, 0.2f, 0.02f}, 0.1f, 5);
  for (int i = 0; i < 32; ++i)
    if (i % 2) layers.push_back({hat, kStep * static_cast<float>(i), 1});
  return ClipGen::Mix(name, layers, 0.95f);
}

AudioClipRef Make(const std::string& name) {
  float peak = SoundPeak(name);
  if (name == "BtnDown") return Normalised(Button(name), peak);
  if (name == "JinBi") return Normalised(Coin(name), peak);
  if (name == "CollisionMusic") return Normalised(Collision(name), peak);
  if (name == "DayMoneyLevelUp") return Normalised(Upgrade(name), peak);
  if (name == "win") return Normalised(Victory(name), peak);
  if (name == "lose") return Normalised(Defeat(name), peak);
  return Normalised(Music(name), peak);
}

}  // namespace

float SoundPeak(const std::string& name) {
  if (name == "bgm") return 0.5f;
  if (name == "BtnDown") return 0.3f;
  if (name == "JinBi") return 0.32f;
  return 0.42f;
}

void RegisterSounds(Resources& res) {
  // Made once per run: the clips never change, and every engine of a run (the tests make many) shares them.
  static const std::vector<AudioClipRef> clips = [] {
    std::vector<AudioClipRef> made;
    for (const char* n : kSoundNames) made.push_back(Make(n));
    return made;
  }();
  size_t i = 0;
  for (const char* n : kSoundNames) {
    AudioClipRef clip = clips[i++];
    bool music = std::string(n) == "bgm";
    res.Add<AudioClip>(std::string("Music/") + n, clip);
    res.AddTemplate(std::string("Music/") + n, [clip, music](SceneObject& root) {
      auto* src = root.AddBehaviour<AudioSource>();
      src->clip = clip;
      if (music) {
        src->loop = true;
        src->SetVolume(kMusicVolume);
      }
    });
  }
}

SceneObject* AddBackgroundMusic(Scene& scene, Resources& res) {
  SceneObject* o = scene.CreateObject("BGMusic");
  o->SetActive(false);  // configured first, so the music starts once, when it is switched on below
  auto* src = o->AddBehaviour<AudioSource>();
  src->clip = res.Load<AudioClip>("Music/bgm");
  src->loop = true;
  src->SetVolume(kMusicVolume);
  src->playOnAwake = GamePref::sInstance().IsMusic();
  o->SetActive(true);
  return o;
}

}  // namespace scenes
