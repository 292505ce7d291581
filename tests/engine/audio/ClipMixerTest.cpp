// The software mixer the sound device plays: conversion to the output's rate and channels, sums and their
// clipping, volume, looping across the device's buffers, pausing, restarting an id, and a full voice table.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/audio/ClipMixer.h"

using namespace engine;

namespace {
AudioClipRef Constant(float value, int frames, int rate = 100, int channels = 1) {
  auto c = std::make_shared<AudioClip>();
  c->sampleRate = rate;
  c->channels = channels;
  c->SetSamples(std::vector<float>(static_cast<size_t>(frames * channels), value));
  return c;
}

std::vector<std::int16_t> Mix(ClipMixer& m, int frames) {
  std::vector<std::int16_t> out(static_cast<size_t>(frames * m.Channels()), 123);
  m.Mix(out.data(), frames);
  return out;
}
}  // namespace

TEST(ClipMixer, MonoClipsPlayOnEveryChannelAndSumWithVolumeAndClipping) {
  ClipMixer m(100, 2);
  EXPECT_EQ(Mix(m, 2), (std::vector<std::int16_t>{0, 0, 0, 0}));  // silence, not what the buffer held
  ASSERT_TRUE(m.Play(Constant(0.25f, 10), 1, false, 1.f));
  ASSERT_TRUE(m.Play(Constant(0.5f, 10), 2, false, 0.5f));
  auto out = Mix(m, 1);
  const int quarter = 8192;  // 0.25 * 32767, rounded; the second sound is 0.5 at half volume
  EXPECT_NEAR(out[0], 2 * quarter, 2);
  EXPECT_EQ(out[0], out[1]);
  m.SetVolume(2, 1.f);
  ASSERT_TRUE(m.Play(Constant(1.f, 10), 3, false, 1.f));
  out = Mix(m, 1);
  EXPECT_EQ(out[0], 32767);  // 1.75 of full scale is clipped, not wrapped round
  ASSERT_TRUE(m.Play(Constant(-1.f, 10), 1, false, 1.f));
  ASSERT_TRUE(m.Play(Constant(-1.f, 10), 2, false, 1.f));
  ASSERT_TRUE(m.Play(Constant(-1.f, 10), 3, false, 1.f));
  EXPECT_EQ(Mix(m, 1)[0], -32768);
}

TEST(ClipMixer, ConvertsRateAndSpreadsOrFoldsChannels) {
  // A 50 Hz ramp on a 100 Hz output: twice the frames, the new ones half-way between.
  auto ramp = std::make_shared<AudioClip>();
  ramp->sampleRate = 50;
  ramp->channels = 1;
  ramp->SetSamples({0.f, 0.5f, 1.f});
  ClipMixer m(100, 1);
  ASSERT_TRUE(m.Play(ramp, 1, false, 1.f));
  auto out = Mix(m, 7);
  EXPECT_EQ(out, (std::vector<std::int16_t>{0, 8192, 16384, 24575, 32767, 32767, 0}));
  EXPECT_TRUE(m.IsFinished(1));
  // A stereo clip on a mono output keeps its first channel.
  auto stereo = std::make_shared<AudioClip>();
  stereo->sampleRate = 100;
  stereo->channels = 2;
  stereo->SetSamples({0.5f, -0.5f});
  ASSERT_TRUE(m.Play(stereo, 2, false, 1.f));
  EXPECT_EQ(Mix(m, 1)[0], 16384);
}

TEST(ClipMixer, EndsLoopsPausesAndRestartsAcrossBuffers) {
  ClipMixer m(100, 1);
  EXPECT_TRUE(m.IsFinished(7));  // never played
  ASSERT_TRUE(m.Play(Constant(0.5f, 3), 1, false, 1.f));
  ASSERT_TRUE(m.Play(Constant(0.25f, 2), 2, true, 1.f));
  // Buffers smaller and larger than the clips: the one-shot ends inside the second, the loop wraps.
  auto a = Mix(m, 2), b = Mix(m, 4);
  EXPECT_EQ(a, (std::vector<std::int16_t>{24576, 24576}));
  EXPECT_EQ(b, (std::vector<std::int16_t>{24576, 8192, 8192, 8192}));
  EXPECT_TRUE(m.IsFinished(1));
  EXPECT_FALSE(m.IsFinished(2));
  m.SetPaused(2, true);
  EXPECT_EQ(Mix(m, 2), (std::vector<std::int16_t>{0, 0}));
  EXPECT_FALSE(m.IsFinished(2));  // paused is not finished
  m.SetPaused(2, false);
  EXPECT_EQ(Mix(m, 1)[0], 8192);
  // Playing an id again restarts it with the new clip; a stopped id is finished and silent.
  ASSERT_TRUE(m.Play(Constant(-0.5f, 3), 2, false, 1.f));
  EXPECT_EQ(m.PlayingCount(), 1);
  EXPECT_EQ(Mix(m, 1)[0], -16384);
  m.Stop(2);
  EXPECT_TRUE(m.IsFinished(2));
  EXPECT_EQ(Mix(m, 1)[0], 0);
  // A long buffer through the mixer's pieces: a looping clip's frames all come out.
  ASSERT_TRUE(m.Play(Constant(0.5f, 3), 3, true, 1.f));
  auto longOut = Mix(m, 1000);
  EXPECT_EQ(std::count(longOut.begin(), longOut.end(), 16384), 1000);
}

TEST(ClipMixer, DropsASoundWhenEveryVoiceIsBusyAndEmptyClips) {
  ClipMixer m(100, 1, 2);
  EXPECT_TRUE(m.Play(Constant(0.1f, 5), 1, false, 1.f));
  EXPECT_TRUE(m.Play(Constant(0.1f, 5), 2, false, 1.f));
  EXPECT_FALSE(m.Play(Constant(0.1f, 5), 3, false, 1.f));
  EXPECT_TRUE(m.IsFinished(3));
  EXPECT_FALSE(m.Play(std::make_shared<AudioClip>(), 4, false, 1.f));
  EXPECT_FALSE(m.Play(nullptr, 5, false, 1.f));
  Mix(m, 5);  // both end: their voices are free again
  EXPECT_TRUE(m.Play(Constant(0.1f, 5), 3, false, 1.f));
}
