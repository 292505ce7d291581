// Audio sources over the null output: a one-shot stops when its clip ends, a loop goes on, pause, volume,
// play on awake, and sources stopping when disabled or destroyed.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipGen.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
struct World {
  TestWorld w;
  AudioSource* src = nullptr;
  explicit World(bool loop = false, bool playOnAwake = false) {
    w.LoadScene("audio", [&](Scene& s) {
      src = s.CreateObject("Sound")->AddBehaviour<AudioSource>();
      src->clip = ClipGen::Tone("beep", Waveform::Sine, 440, 0.5f);  // 30 frames
      src->loop = loop;
      src->playOnAwake = playOnAwake;
    });
  }
  NullAudioOutput& Out() { return *w.E().GetSystem<AudioSystem>().Null(); }
};
}  // namespace

TEST(AudioSource, OneShotStopsWhenItsClipEndsInRealTime) {
  World t;
  t.w.Step(1);
  EXPECT_FALSE(t.src->IsPlaying());
  t.src->Play();
  EXPECT_TRUE(t.src->IsPlaying());
  EXPECT_EQ(t.Out().PlayingCount(), 1);
  // Game time stopped: sound runs on real time, as a device would play it.
  Time::SetTimeScale(0);
  t.w.Step(27);
  EXPECT_TRUE(t.src->IsPlaying());
  EXPECT_NEAR(t.src->Time(), 27 / 60.f, 1e-3f);
  t.w.Step(5);
  EXPECT_FALSE(t.src->IsPlaying());
  EXPECT_EQ(t.src->Time(), 0.f);
  EXPECT_EQ(t.Out().PlayingCount(), 0);
  Time::SetTimeScale(1);

  // Play again restarts from the beginning.
  t.src->Play();
  t.w.Step(20);
  t.src->Play();
  EXPECT_EQ(t.src->Time(), 0.f);
  t.w.Step(20);
  EXPECT_TRUE(t.src->IsPlaying());
}

TEST(AudioSource, LoopGoesOnAndPauseHoldsThePosition) {
  World t(true);
  t.src->Play();
  t.w.Step(100);
  EXPECT_TRUE(t.src->IsPlaying());
  EXPECT_NEAR(t.src->Time(), 10 / 60.f, 1e-3f) << "wrapped three times";
  t.src->Pause();
  EXPECT_FALSE(t.src->IsPlaying());
  EXPECT_TRUE(t.src->IsPaused());
  t.w.Step(50);
  EXPECT_NEAR(t.src->Time(), 10 / 60.f, 1e-3f);
  t.src->UnPause();
  t.w.Step(5);
  EXPECT_NEAR(t.src->Time(), 15 / 60.f, 1e-3f);
  t.src->Stop();
  EXPECT_FALSE(t.src->IsPlaying());
  EXPECT_EQ(t.Out().PlayingCount(), 0);

  // A one-shot paused past its length is still there when resumed.
  t.src->loop = false;
  t.src->Play();
  t.src->Pause();
  t.w.Step(60);
  t.src->UnPause();
  t.w.Step(10);
  EXPECT_TRUE(t.src->IsPlaying());
}

TEST(AudioSource, VolumePlayOnAwakeAndMissingClip) {
  World t(false, true);
  EXPECT_TRUE(t.src->IsPlaying()) << "plays on awake";
  t.src->SetVolume(0.25f);
  EXPECT_FLOAT_EQ(t.Out().VolumeOf(t.src->Id()), 0.25f);
  t.src->SetVolume(3.f);
  EXPECT_FLOAT_EQ(t.src->Volume(), 1.f);

  testing_support::LogCapture log;
  t.src->clip = nullptr;
  t.src->Stop();
  t.src->Play();
  EXPECT_FALSE(t.src->IsPlaying());
  EXPECT_TRUE(log.Contains("Sound: Play without a clip"));
}

TEST(AudioSource, StopsWhenDisabledOrDestroyed) {
  World t(true);
  auto& audio = t.w.E().GetSystem<AudioSystem>();
  t.src->Play();
  t.src->Object()->SetActive(false);
  EXPECT_FALSE(t.src->IsPlaying());
  EXPECT_EQ(t.Out().PlayingCount(), 0);
  testing_support::LogCapture log;
  t.src->Play();
  EXPECT_FALSE(t.src->IsPlaying()) << "an inactive source cannot play";
  EXPECT_TRUE(log.Contains("cannot play"));

  t.src->Object()->SetActive(true);
  t.src->Play();
  EXPECT_EQ(audio.SourceCount(), 1u);
  Destroy(t.src->Object());
  t.w.Step(1);
  EXPECT_EQ(t.Out().PlayingCount(), 0);
  EXPECT_EQ(audio.SourceCount(), 0u);
  t.w.Step(3);  // the system no longer touches the destroyed source
}
