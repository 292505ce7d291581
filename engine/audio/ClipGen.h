// Generated sound clips: tones in four waveforms, frequency sweeps, noise bursts, chords, note sequences,
// ADSR envelopes, and mixing with headroom. Every sound of the game is made here, so the repository holds no
// audio files. Clips are mono float PCM at 22050 Hz unless asked otherwise (plenty for short effects, and
// half the memory of 44.1 kHz). Every generator keeps its peak at or below 1; bad arguments (negative or
// non-finite lengths and frequencies) give an empty or shortened clip and a warning, never a crash. A clip's
// length is known at once; its samples are synthesised the first time it is played or read (a run without
// sound synthesises none), Mix and Normalize included.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/resources/Assets.h"

namespace engine {

enum class Waveform { Sine, Square, Triangle, Saw };

// Attack, decay and release in seconds; sustain as a level 0..1. The release ends the note: it sits inside
// the note's length, not after it.
struct Adsr {
  float attack = 0.005f;
  float decay = 0.0f;
  float sustain = 1.0f;
  float release = 0.02f;
};

// One note of a sequence; a frequency of 0 is a rest.
struct Note {
  float frequency = 0;
  float seconds = 0;
  float volume = 1;
};

class ClipGen {
 public:
  static constexpr int kDefaultRate = 22050;

  // The frequency of a MIDI note number (69 = A4 = 440 Hz).
  static float Midi(int note);

  static AudioClipRef Tone(std::string name, Waveform w, float frequency, float seconds, float volume = 0.5f,
                           Adsr env = {}, int sampleRate = kDefaultRate);
  // A tone gliding from one frequency to another (exponentially, as the ear hears pitch), phase-continuous.
  static AudioClipRef Sweep(std::string name, Waveform w, float fromHz, float toHz, float seconds,
                            float volume = 0.5f, Adsr env = {}, int sampleRate = kDefaultRate);
  // White noise; lowpass 0..1 smooths it (0 = raw, towards 1 = duller). Same seed, same noise.
  static AudioClipRef Noise(std::string name, float seconds, float volume = 0.5f, Adsr env = {},
                            float lowpass = 0.f, std::uint64_t seed = 1, int sampleRate = kDefaultRate);
  // Several tones sounding together, scaled so their sum stays within `volume`.
  static AudioClipRef Chord(std::string name, Waveform w, std::span<const float> frequencies, float seconds,
                            float volume = 0.5f, Adsr env = {}, int sampleRate = kDefaultRate);
  // Notes one after another, each shaped by the envelope.
  static AudioClipRef Sequence(std::string name, Waveform w, std::span<const Note> notes, float volume = 0.5f,
                               Adsr env = {}, int sampleRate = kDefaultRate);
  // Sums clips (each at its offset in seconds and gain) into one as long as the longest; when the sum would
  // clip, the whole mix is scaled down to `headroomPeak`. Clips at other rates are resampled; all go mono.
  struct Layer {
    AudioClipRef clip;
    float offset = 0;
    float gain = 1;
  };
  static AudioClipRef Mix(std::string name, std::span<const Layer> layers, float headroomPeak = 0.95f,
                          int sampleRate = kDefaultRate);
  // Joins clips end to end (same rules as Mix).
  static AudioClipRef Concat(std::string name, std::span<const AudioClipRef> clips, int sampleRate = kDefaultRate);

  // In-place helpers.
  static void ApplyEnvelope(std::vector<float>& samples, int sampleRate, Adsr env);
  static void Normalize(AudioClip& clip, float peak = 0.95f);
  static float Peak(const AudioClip& clip);

  // One period of a waveform at phase 0..1, in -1..1.
  static float Wave(Waveform w, float phase);
};

}  // namespace engine
