// Generated clips: lengths, peaks within 1, envelopes, mixing headroom and bad arguments.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/ClipGen.h"
#include "tests/support/TestWorld.h"

using namespace engine;

TEST(ClipGen, LengthsAndPeaksOfEveryGenerator) {
  const float chord[] = {ClipGen::Midi(60), ClipGen::Midi(64), ClipGen::Midi(67)};
  // The middle note has frequency 0 but still takes its time: 0.1 + 0.05 + 0.15 = 0.3 s, the
  // length expected of the sequence below.
  const Note tune[] = {{ClipGen::Midi(72), 0.1f}, {0, 0.05f}, {ClipGen::Midi(76), 0.15f, 0.8f}};
  struct Case {
    const char* what;
    AudioClipRef clip;
    float seconds;
  } cases[] = {
      {"sine", ClipGen::Tone("a", Waveform::Sine, 440, 0.25f, 1.f), 0.25f},
      {"square", ClipGen::Tone("b", Waveform::Square, 220, 0.5f, 1.f), 0.5f},
      {"triangle", ClipGen::Tone("c", Waveform::Triangle, 330, 0.1f, 0.7f), 0.1f},
      {"saw at 44.1 kHz", ClipGen::Tone("d", Waveform::Saw, 110, 0.2f, 1.f, {}, 44100), 0.2f},
      {"sweep", ClipGen::Sweep("e", Waveform::Sine, 200, 1200, 0.3f, 1.f), 0.3f},
      {"noise", ClipGen::Noise("f", 0.4f, 1.f, {}, 0.6f), 0.4f},
      {"chord", ClipGen::Chord("g", Waveform::Square, chord, 0.6f, 1.f), 0.6f},
      {"sequence", ClipGen::Sequence("h", Waveform::Triangle, tune, 1.f), 0.3f},
  };
  for (const Case& c : cases) {
    // Fatal, because the checks after it dereference the clip.
    ASSERT_TRUE(c.clip) << c.what;
    EXPECT_NEAR(c.clip->Length(), c.seconds, 1e-4f) << c.what;
    float peak = ClipGen::Peak(*c.clip);
    EXPECT_LE(peak, 1.f) << c.what;
    EXPECT_GT(peak, 0.3f) << c.what << " is audible";
    // Checked sample by sample because comparisons with NaN are false, so a peak found by
    // comparing could miss one. The assert stops at the first bad sample instead of reporting
    // thousands.
    for (float s : c.clip->Samples()) ASSERT_TRUE(std::isfinite(s)) << c.what;
  }
  EXPECT_NEAR(ClipGen::Midi(69), 440.f, 1e-3f);
  // Twelve semitones above note 69 is one octave, so the frequency doubles.
  EXPECT_NEAR(ClipGen::Midi(81), 880.f, 1e-2f);
}

TEST(ClipGen, EnvelopeShapesTheNote) {
  Adsr env{0.05f, 0.05f, 0.5f, 0.1f};
  // At 1000 samples a second an index is a time in milliseconds. A square wave at full volume has
  // constant magnitude, so the absolute value of a sample is the envelope itself: attack up to 50,
  // decay to 100, sustain at 0.5 to 900, then release inside the note's own length.
  auto c = ClipGen::Tone("t", Waveform::Square, 100, 1.f, 1.f, env, 1000);
  ASSERT_EQ(c->Samples().size(), 1000u);
  EXPECT_NEAR(std::fabs(c->Samples()[0]), 0.f, 1e-6f) << "attack starts silent";
  EXPECT_NEAR(std::fabs(c->Samples()[25]), 0.5f, 0.05f) << "half way up the attack";
  EXPECT_NEAR(std::fabs(c->Samples()[500]), 0.5f, 1e-4f) << "sustain level";
  EXPECT_LT(std::fabs(c->Samples()[999]), 0.02f) << "release ends near silence";
  // An envelope longer than the note is shrunk to fit, never overruns it.
  auto shortNote = ClipGen::Tone("s", Waveform::Square, 100, 0.02f, 1.f, {1.f, 1.f, 0.5f, 1.f}, 1000);
  // 0.02 s at 1000 Hz is 20 samples, although attack, decay and release ask for 3 s together.
  EXPECT_EQ(shortNote->Samples().size(), 20u);
  EXPECT_LE(ClipGen::Peak(*shortNote), 1.f);
}

TEST(ClipGen, MixKeepsHeadroomAndConcatJoins) {
  auto a = ClipGen::Tone("a", Waveform::Square, 200, 0.5f, 1.f);
  auto b = ClipGen::Tone("b", Waveform::Square, 200, 0.25f, 1.f);
  auto hi = ClipGen::Tone("hi", Waveform::Sine, 880, 0.1f, 1.f, {}, 44100);  // resampled into the mix
  // Each layer is a clip, its start in seconds and its gain. The ends fall at 0.5, 0.4 + 0.25 =
  // 0.65 and 0.1 + 0.1 = 0.2 s, so the second layer sets the length. Overlapping layers can add up
  // to more than 1, which is why the mix has to be scaled down to 0.95.
  const ClipGen::Layer layers[] = {{a, 0.f, 1.f}, {b, 0.4f, 1.f}, {hi, 0.1f, 0.5f}};
  auto mix = ClipGen::Mix("mix", layers);
  EXPECT_NEAR(mix->Length(), 0.65f, 1e-3f) << "as long as the layer that ends last";
  EXPECT_LE(ClipGen::Peak(*mix), 0.95f + 1e-5f);
  EXPECT_GT(ClipGen::Peak(*mix), 0.9f);

  // Quiet layers are left as they are.
  auto q = ClipGen::Tone("q", Waveform::Square, 200, 0.2f, 0.2f, {0, 0, 1, 0});
  // The envelope is flat, so the two copies add up to exactly 0.2 + 0.2 = 0.4. That is below the
  // limit, and the mix must not be raised to it.
  const ClipGen::Layer quiet[] = {{q, 0.f, 1.f}, {q, 0.f, 1.f}};
  EXPECT_NEAR(ClipGen::Peak(*ClipGen::Mix("quiet", quiet)), 0.4f, 1e-4f);

  // A null part is skipped and adds no time: 0.5 + 0.25 + 0.1 = 0.85 s.
  const AudioClipRef parts[] = {a, b, nullptr, hi};
  auto joined = ClipGen::Concat("joined", parts);
  EXPECT_NEAR(joined->Length(), 0.85f, 1e-3f);
  EXPECT_LE(ClipGen::Peak(*joined), 1.f);
}

TEST(ClipGen, BadArgumentsGiveUsableClipsAndWarnings) {
  testing_support::LogCapture log;
  // A negative length gives an empty clip rather than a null one, so callers can still use the
  // result.
  auto neg = ClipGen::Tone("neg", Waveform::Sine, 440, -1.f);
  EXPECT_EQ(neg->Samples().size(), 0u);
  EXPECT_EQ(neg->Length(), 0.f);
  auto nan = ClipGen::Tone("nan", Waveform::Sine, std::nanf(""), 0.1f);
  // The bad frequency does not change the length; only the samples need replacing with finite
  // values.
  EXPECT_EQ(nan->Length(), 0.1f);
  for (float s : nan->Samples()) ASSERT_TRUE(std::isfinite(s));
  auto loud = ClipGen::Tone("loud", Waveform::Square, 440, 0.1f, 7.f);
  EXPECT_LE(ClipGen::Peak(*loud), 1.f);
  // A chord without notes is silent but still a clip.
  auto empty = ClipGen::Chord("empty", Waveform::Sine, {}, 0.1f);
  EXPECT_EQ(ClipGen::Peak(*empty), 0.f);
  // Warnings carry the clip's name in quotes, which is how each is matched to its call.
  EXPECT_TRUE(log.Contains("\"neg\""));
  EXPECT_TRUE(log.Contains("\"nan\""));
  EXPECT_TRUE(log.Contains("\"empty\""));
}

TEST(ClipGen, SamplesAreMadeWhenFirstPlayedOrRead) {
  // A mix of generated layers, normalised: its length is known before any of it is synthesised.
  auto a = ClipGen::Tone("a", Waveform::Square, 200, 0.5f, 1.f);
  auto b = ClipGen::Noise("b", 0.25f, 1.f);
  const ClipGen::Layer layers[] = {{a, 0.f, 1.f}, {b, 0.4f, 1.f}};
  auto mix = ClipGen::Mix("mix", layers);
  ClipGen::Normalize(*mix, 0.5f);
  EXPECT_NEAR(mix->Length(), 0.65f, 1e-3f);
  // These two checks must come before Peak, which reads the samples and so triggers the synthesis.
  // Asking for the length does not.
  EXPECT_FALSE(mix->HasSamples());
  EXPECT_FALSE(a->HasSamples());
  EXPECT_NEAR(ClipGen::Peak(*mix), 0.5f, 1e-4f) << "the normalising step runs after the mix is made";
  EXPECT_TRUE(mix->HasSamples());
  // The count worked out beforehand must agree with what synthesis really produced.
  EXPECT_EQ(mix->Samples().size(), mix->SampleCount());

  // The same clip made at once and made later holds the same samples.
  auto now = ClipGen::Sweep("s", Waveform::Triangle, 300, 900, 0.1f);
  (void)now->Samples();
  auto later = ClipGen::Sweep("s", Waveform::Triangle, 300, 900, 0.1f);
  // Here the samples already exist when the clip is normalised, while the next one has none yet
  // and gets the step when it is first read.
  ClipGen::Normalize(*now, 0.8f);
  ClipGen::Normalize(*later, 0.8f);
  // Exact equality, with no tolerance: both routes have to do the same arithmetic in the same
  // order.
  EXPECT_EQ(now->Samples(), later->Samples());
}
