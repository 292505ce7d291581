// Sound synthesis for the generated clips.
#include "engine/audio/ClipGen.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/log/Log.h"
#include "engine/random/Random.h"

namespace engine {

namespace {

// Builds clips from waveforms, noise and other clips. Each builder checks its arguments at once,
// works out the sample count and hands MakeClip a lambda that fills the buffer later, so the
// lambda must own everything it uses. The lambdas write mono samples at the checked rate, and the
// synthesising ones end with ApplyEnvelope, which Sequence runs on each note. Tone goes through
// Sweep and Concat through Mix, so a change in either affects both. Several lambdas add to the
// buffer or skip parts of it, and so need it zeroed beforehand.
constexpr float kMaxSeconds = 600;  // ten minutes of sound is more than any clip of the game needs

int SafeRate(int rate, const std::string& name) {
  if (rate >= 1000 && rate <= 192000) return rate;
  Log::Warning("ClipGen: clip \"" + name + "\": sample rate " + std::to_string(rate) + " is out of range, using " +
               std::to_string(ClipGen::kDefaultRate));
  return ClipGen::kDefaultRate;
}

float SafeSeconds(float s, const std::string& name) {
  // Only a finite length above the limit is cut to it; negative, infinite and NaN lengths all
  // become 0.
  if (std::isfinite(s) && s >= 0 && s <= kMaxSeconds) return s;
  Log::Warning("ClipGen: clip \"" + name + "\": length " + std::to_string(s) + " s is not usable, " +
               (std::isfinite(s) && s > kMaxSeconds ? "cut to ten minutes" : "the clip is empty"));
  return std::isfinite(s) && s > kMaxSeconds ? kMaxSeconds : 0.f;
}

float SafeFrequency(float f, int rate, const std::string& name) {
  // A sampled signal can't carry frequencies above half its rate: at 44100 samples per second the
  // limit is 22050 Hz.
  float nyquist = static_cast<float>(rate) * 0.5f;
  if (std::isfinite(f) && f >= 0 && f <= nyquist) return f;
  Log::Warning("ClipGen: clip \"" + name + "\": frequency " + std::to_string(f) + " Hz is out of range, " +
               "clamped to 0.." + std::to_string(static_cast<int>(nyquist)));
  return std::isfinite(f) ? std::clamp(f, 0.f, nyquist) : 0.f;
}

float SafeVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }

size_t SampleCount(float seconds, int rate) {
  // Rounding matters because 0.7f is slightly below 0.7: at 44100 the product is about 30869.9995,
  // which truncation would turn into 30869 instead of 30870.
  return static_cast<size_t>(std::llround(static_cast<double>(seconds) * rate));
}

// A clip of `count` samples that `make` synthesises when first played or read; the arguments are checked
// (and bad ones reported) when the clip is asked for, not then.
AudioClipRef MakeClip(std::string name, int rate, size_t count, std::function<void(std::vector<float>&)> make) {
  return AudioClip::MadeLater(std::move(name), rate, 1, count, std::move(make));
}

// Mono view of a clip at another rate, by linear interpolation.
float SampleAt(const AudioClip& c, double seconds) {
  if (c.channels <= 0 || c.sampleRate <= 0) return 0.f;
  const std::vector<float>& samples = c.Samples();
  size_t frames = samples.size() / static_cast<size_t>(c.channels);
  double pos = seconds * c.sampleRate;
  if (pos < 0 || frames == 0) return 0.f;
  size_t i = static_cast<size_t>(pos);
  if (i >= frames) return 0.f;
  // The fraction weighs the two neighbouring frames. Reading a 22050 Hz clip for output frame 3 at
  // 44100 Hz gives position 1.5, half of frame 1 and half of frame 2.
  double f = pos - static_cast<double>(i);
  auto mono = [&](size_t frame) {
    // The last frame has no right neighbour, so it blends towards silence rather than reading past
    // the end.
    if (frame >= frames) return 0.f;
    float s = 0;
    for (int ch = 0; ch < c.channels; ++ch) s += samples[frame * static_cast<size_t>(c.channels) + ch];
    return s / static_cast<float>(c.channels);
  };
  return static_cast<float>(mono(i) * (1 - f) + mono(i + 1) * f);
}

float ClipPeak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

void Scale(std::vector<float>& s, float k) {
  for (float& v : s) v *= k;
}

}  // namespace

// Each 12 notes double the frequency: 69 gives 440 Hz, 81 gives 880 and 57 gives 220.
float ClipGen::Midi(int note) { return 440.f * std::pow(2.f, static_cast<float>(note - 69) / 12.f); }

float ClipGen::Wave(Waveform w, float phase) {
  // Phase counts in cycles, not radians, and wraps into one cycle even when negative: -0.25
  // becomes 0.75.
  phase -= std::floor(phase);
  switch (w) {
    case Waveform::Sine: return std::sin(2.f * kPi * phase);
    case Waveform::Square: return phase < 0.5f ? 1.f : -1.f;
    // The three pieces meet at the peaks: 0 at phase 0, 1 at 0.25, -1 at 0.75, then back up to 0.
    case Waveform::Triangle: return phase < 0.25f ? 4.f * phase : phase < 0.75f ? 2.f - 4.f * phase : 4.f * phase - 4.f;
    case Waveform::Saw: return 2.f * phase - 1.f;
  }
  return 0.f;
}

void ClipGen::ApplyEnvelope(std::vector<float>& samples, int sampleRate, Adsr env) {
  const size_t n = samples.size();
  if (n == 0 || sampleRate <= 0) return;
  auto len = [&](float s) { return std::isfinite(s) && s > 0 ? SampleCount(s, sampleRate) : size_t{0}; };
  float sustain = std::isfinite(env.sustain) ? std::clamp(env.sustain, 0.f, 1.f) : 1.f;
  size_t a = len(env.attack), d = len(env.decay), r = len(env.release);
  // A note too short for its envelope gets the parts shrunk in proportion.
  if (a + d + r > n) {
    // With 100 samples and parts of 100, 50 and 50, k is 0.5 and the parts become 50, 25 and 25.
    double k = static_cast<double>(n) / static_cast<double>(a + d + r);
    a = static_cast<size_t>(a * k);
    d = static_cast<size_t>(d * k);
    // Release takes what is left, so the samples lost by truncating attack and decay don't leave a
    // gap.
    r = n - std::min(n, a + d);
  }
  size_t releaseStart = n - r;
  for (size_t i = 0; i < n; ++i) {
    float level;
    if (i < a) level = static_cast<float>(i) / static_cast<float>(a);
    else if (i < a + d) level = 1.f - (1.f - sustain) * static_cast<float>(i - a) / static_cast<float>(d);
    else level = sustain;
    // Dividing by r + 1 makes the fade begin just below the held level and end just above zero:
    // for r = 4 the factors are 4/5, 3/5, 2/5 and 1/5.
    if (i >= releaseStart && r > 0) level *= static_cast<float>(n - i) / static_cast<float>(r + 1);
    samples[i] *= level;
  }
}

AudioClipRef ClipGen::Tone(std::string name, Waveform w, float frequency, float seconds, float volume, Adsr env,
                           int sampleRate) {
  // Equal ends make the frequency ratio 1, so the sweep stays on one pitch.
  return Sweep(std::move(name), w, frequency, frequency, seconds, volume, env, sampleRate);
}

AudioClipRef ClipGen::Sweep(std::string name, Waveform w, float fromHz, float toHz, float seconds, float volume,
                            Adsr env, int sampleRate) {
  // The rate comes first because the frequency limit depends on it, and all the checks need the
  // name before it is moved into the clip.
  int rate = SafeRate(sampleRate, name);
  seconds = SafeSeconds(seconds, name);
  fromHz = SafeFrequency(fromHz, rate, name);
  toHz = SafeFrequency(toHz, rate, name);
  volume = SafeVolume(volume);
  return MakeClip(std::move(name), rate, SampleCount(seconds, rate), [=](std::vector<float>& s) {
    const size_t n = s.size();
    // A geometric glide covers equal musical intervals in equal times: 220 to 880 Hz passes 440
    // halfway. It needs a ratio of positive values, so an end at 0 Hz falls back to a straight
    // line.
    const bool expo = fromHz > 0 && toHz > 0;
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
      double t = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
      double f = expo ? fromHz * std::pow(static_cast<double>(toHz) / fromHz, t) : fromHz + (toHz - fromHz) * t;
      s[i] = volume * Wave(w, static_cast<float>(phase));
      // Adding up the phase step by step keeps the wave continuous while f changes; computing it
      // from i and the current f would make it jump.
      phase += f / rate;
      phase -= std::floor(phase);
    }
    ApplyEnvelope(s, rate, env);
  });
}

AudioClipRef ClipGen::Noise(std::string name, float seconds, float volume, Adsr env, float lowpass,
                            std::uint64_t seed, int sampleRate) {
  int rate = SafeRate(sampleRate, name);
  seconds = SafeSeconds(seconds, name);
  volume = SafeVolume(volume);
  // Staying below 1 matters: at 1 the filter would ignore its input and y would remain 0.
  float keep = std::isfinite(lowpass) ? std::clamp(lowpass, 0.f, 0.99f) : 0.f;
  return MakeClip(std::move(name), rate, SampleCount(seconds, rate), [=](std::vector<float>& s) {
    // The generator is created inside the lambda, so the samples depend only on the seed and
    // settings, not on when the clip is made.
    RandomSource rng(seed);
    float y = 0;
    for (float& v : s) {
      float x = rng.Range(-1.f, 1.f);
      y = keep * y + (1.f - keep) * x;
      v = y;
    }
    // Smoothing lowers the level: bring the peak back to the asked volume.
    float p = ClipPeak(s);
    if (p > 0) Scale(s, volume / p);
    // Shaping comes after the scaling, so volume is the peak before the envelope and the result
    // may be quieter.
    ApplyEnvelope(s, rate, env);
  });
}

AudioClipRef ClipGen::Chord(std::string name, Waveform w, std::span<const float> frequencies, float seconds,
                            float volume, Adsr env, int sampleRate) {
  int rate = SafeRate(sampleRate, name);
  seconds = SafeSeconds(seconds, name);
  volume = SafeVolume(volume);
  // The notes are copied because the caller's span may be gone by the time the lambda runs.
  std::vector<double> freqs;
  if (frequencies.empty()) Log::Warning("ClipGen: chord \"" + name + "\" has no notes; the clip is silent");
  for (float f0 : frequencies) freqs.push_back(SafeFrequency(f0, rate, name));
  // Sharing the volume keeps the sum in range even when all peaks coincide: four notes at 0.8 get
  // 0.2 each.
  const float each = freqs.empty() ? 0.f : volume / static_cast<float>(freqs.size());
  return MakeClip(std::move(name), rate, SampleCount(seconds, rate), [=](std::vector<float>& s) {
    for (double f : freqs) {
      double phase = 0;
      for (float& v : s) {
        v += each * Wave(w, static_cast<float>(phase));
        phase += f / rate;
        phase -= std::floor(phase);
      }
    }
    ApplyEnvelope(s, rate, env);
  });
}

AudioClipRef ClipGen::Sequence(std::string name, Waveform w, std::span<const Note> notes, float volume, Adsr env,
                               int sampleRate) {
  int rate = SafeRate(sampleRate, name);
  volume = SafeVolume(volume);
  struct Part {
    size_t count;
    float frequency, volume;
  };
  std::vector<Part> parts;
  size_t total = 0;
  for (const Note& note : notes) {
    float secs = SafeSeconds(note.seconds, name);
    float f = SafeFrequency(note.frequency, rate, name);
    parts.push_back({SampleCount(secs, rate), f, volume * SafeVolume(note.volume)});
    // The total adds the rounded counts rather than the seconds, so it matches the steps of `at`
    // below and no note is copied past the end.
    total += parts.back().count;
  }
  return MakeClip(std::move(name), rate, total, [=](std::vector<float>& s) {
    double phase = 0;
    size_t at = 0;
    std::vector<float> part;
    for (const Part& p : parts) {
      // A frequency of 0 is a rest: its samples are left untouched and only `at` moves on.
      if (p.frequency > 0) {
        part.assign(p.count, 0.f);
        for (float& x : part) {
          x = p.volume * Wave(w, static_cast<float>(phase));
          phase += static_cast<double>(p.frequency) / rate;
          phase -= std::floor(phase);
        }
        ApplyEnvelope(part, rate, env);
        std::copy(part.begin(), part.end(), s.begin() + static_cast<std::ptrdiff_t>(at));
      }
      at += p.count;
    }
  });
}

AudioClipRef ClipGen::Mix(std::string name, std::span<const Layer> layers, float headroomPeak, int sampleRate) {
  int rate = SafeRate(sampleRate, name);
  float peakLimit = std::isfinite(headroomPeak) ? std::clamp(headroomPeak, 0.f, 1.f) : 0.95f;
  double length = 0;
  std::vector<Layer> kept;
  for (const Layer& l : layers) {
    if (!l.clip) {
      Log::Warning("ClipGen: mix \"" + name + "\" has an empty layer; it is left out");
      continue;
    }
    // The mix lasts until its latest layer ends: a one-second clip at offset 0.5 needs 1.5
    // seconds. Negative offsets count as 0, here and in the lambda.
    length = std::max(length, std::max(0.0, static_cast<double>(l.offset)) + l.clip->Length());
    kept.push_back(l);
  }
  return MakeClip(std::move(name), rate, SampleCount(static_cast<float>(length), rate),
                  [rate, peakLimit, kept = std::move(kept)](std::vector<float>& s) {
    for (const Layer& l : kept) {
      const double offset = std::max(0.0, static_cast<double>(l.offset));
      const float gain = std::isfinite(l.gain) ? l.gain : 0.f;
      const size_t first = SampleCount(static_cast<float>(offset), rate);
      const size_t count = SampleCount(l.clip->Length(), rate);
      // Samples can be taken over directly only from a mono clip at the same rate; others are
      // averaged to mono and interpolated by SampleAt.
      const bool sameRate = l.clip->sampleRate == rate && l.clip->channels == 1;
      const std::vector<float>& in = l.clip->Samples();
      for (size_t i = 0; i < count && first + i < s.size(); ++i) {
        float v = sameRate ? in[i] : SampleAt(*l.clip, static_cast<double>(i) / rate);
        s[first + i] += gain * v;
      }
    }
    float p = ClipPeak(s);
    // This only turns the mix down, never up. The small tolerance avoids rescaling for a rounding
    // error, and a silent mix never reaches the division.
    if (p > 1.f || p > peakLimit * 1.0001f) Scale(s, peakLimit / p);
  });
}

AudioClipRef ClipGen::Concat(std::string name, std::span<const AudioClipRef> clips, int sampleRate) {
  std::vector<Layer> layers;
  float at = 0;
  for (const AudioClipRef& c : clips) {
    // An empty entry takes no time, so the next clip follows directly: lengths 0.5 and 0.25 put a
    // third clip at 0.75.
    if (!c) continue;
    layers.push_back({c, at, 1.f});
    at += c->Length();
  }
  return Mix(std::move(name), layers, 1.f, sampleRate);
}

void ClipGen::Normalize(AudioClip& clip, float peak) {
  float target = std::isfinite(peak) ? std::clamp(peak, 0.f, 1.f) : 0.95f;
  // Unlike Mix this also raises quiet clips: a peak of 0.5 with a target of 0.95 is scaled by 1.9.
  // Silence stays as it is.
  clip.ThenMake([target](std::vector<float>& s) {
    float p = ClipPeak(s);
    if (p > 0) Scale(s, target / p);
  });
}

float ClipGen::Peak(const AudioClip& clip) { return ClipPeak(clip.Samples()); }

}  // namespace engine
