// The game's sounds, generated in code: each "Music/..." resource is a template holding one audio source with
// its clip, so the pool can spawn and recycle it.
#include <array>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipGen.h"
#include "scenes/Templates/Templates.h"

namespace scenes {

namespace {

using namespace engine;

AudioClipRef Clips(const std::string& name) {
  using N = Note;
  auto M = ClipGen::Midi;
  if (name == "BtnDown") return ClipGen::Sweep(name, Waveform::Triangle, 900, 1400, 0.08f, 0.5f, {0.002f, 0.02f, 0.6f, 0.03f});
  if (name == "JinBi") {
    const N notes[] = {{M(88), 0.06f, 1}, {M(95), 0.14f, 0.9f}};
    return ClipGen::Sequence(name, Waveform::Square, notes, 0.25f, {0.002f, 0.03f, 0.5f, 0.05f});
  }
  if (name == "CollisionMusic") {
    const ClipGen::Layer layers[] = {
        {ClipGen::Noise("hit", 0.18f, 0.7f, {0.001f, 0.05f, 0.3f, 0.1f}, 0.5f, 7), 0, 1},
        {ClipGen::Sweep("thud", Waveform::Sine, 220, 60, 0.2f, 0.8f, {0.001f, 0.05f, 0.5f, 0.1f}), 0, 1}};
    return ClipGen::Mix(name, layers);
  }
  if (name == "DayMoneyLevelUp") {
    const N notes[] = {{M(72), 0.08f, 1}, {M(76), 0.08f, 1}, {M(79), 0.08f, 1}, {M(84), 0.22f, 1}};
    return ClipGen::Sequence(name, Waveform::Triangle, notes, 0.45f);
  }
  if (name == "win") {
    const N notes[] = {{M(72), 0.12f, 1}, {M(76), 0.12f, 1}, {M(79), 0.12f, 1}, {M(84), 0.12f, 1},
                       {M(79), 0.1f, 0.8f}, {M(84), 0.5f, 1}};
    return ClipGen::Sequence(name, Waveform::Square, notes, 0.3f, {0.005f, 0.05f, 0.6f, 0.05f});
  }
  if (name == "lose") {
    const N notes[] = {{M(67), 0.2f, 1}, {M(63), 0.2f, 1}, {M(60), 0.2f, 1}, {M(55), 0.6f, 1}};
    return ClipGen::Sequence(name, Waveform::Triangle, notes, 0.4f, {0.01f, 0.1f, 0.7f, 0.15f});
  }
  // Background music: a bright eight-bar loop of bass and melody.
  std::array<N, 32> mel{}, bass{};
  const int tune[32] = {76, 79, 84, 79, 76, 79, 83, 79, 74, 77, 81, 77, 74, 77, 79, 77,
                        72, 76, 79, 76, 72, 76, 79, 84, 71, 74, 79, 74, 71, 74, 77, 74};
  const int root[4] = {48, 45, 41, 43};
  for (int i = 0; i < 32; ++i) {
    mel[static_cast<size_t>(i)] = {M(tune[i]), 0.2f, 0.8f};
    bass[static_cast<size_t>(i)] = {M(root[i / 8] + (i % 2 ? 12 : 0)), 0.2f, 1};
  }
  const ClipGen::Layer layers[] = {
      {ClipGen::Sequence("melody", Waveform::Square, mel, 0.25f, {0.005f, 0.05f, 0.5f, 0.04f}), 0, 1},
      {ClipGen::Sequence("bass", Waveform::Triangle, bass, 0.45f, {0.005f, 0.05f, 0.7f, 0.03f}), 0, 1}};
  return ClipGen::Mix(name, layers, 0.7f);
}

}  // namespace

void RegisterSounds(Resources& res) {
  for (const char* n : {"BtnDown", "JinBi", "CollisionMusic", "DayMoneyLevelUp", "win", "lose", "bgm"}) {
    AudioClipRef clip = Clips(n);
    res.Add<AudioClip>(std::string("Music/") + n, clip);
    res.AddTemplate(std::string("Music/") + n, [clip](SceneObject& root) {
      auto* src = root.AddBehaviour<AudioSource>();
      src->clip = clip;
    });
  }
}

}  // namespace scenes
