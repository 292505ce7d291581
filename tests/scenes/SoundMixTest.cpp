// The generated sounds: each one is audible and under its peak, and the mix of the two loudest effects over the
// music cannot clip; the music loops without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipGen.h"
#include "engine/resources/Resources.h"
#include "scenes/Templates/Templates.h"

namespace {

using namespace engine;

class SoundMixTest : public ::testing::Test {
 protected:
  void SetUp() override { scenes::RegisterSounds(res); }
  AudioClipRef Clip(const std::string& n) const { return res.Load<AudioClip>("Music/" + n); }
  Resources res;
};

TEST_F(SoundMixTest, EveryClipIsAudibleAndWithinItsPeak) {
  for (const char* n : scenes::kSoundNames) {
    AudioClipRef c = Clip(n);
    ASSERT_TRUE(c) << n;
    ASSERT_FALSE(c->Samples().empty()) << n;
    float peak = ClipGen::Peak(*c);
    EXPECT_LE(peak, 1.f) << n;
    EXPECT_LE(peak, scenes::SoundPeak(n) + 1e-4f) << n;
    EXPECT_GT(peak, 0.2f) << n;
    for (float s : c->Samples()) ASSERT_TRUE(std::isfinite(s)) << n;
    EXPECT_LT(c->Length(), std::string(n) == "bgm" ? 20.f : 2.f) << n;
  }
}

// Worst case: the two loudest effects peaking on the same sample, over the music at its source volume.
TEST_F(SoundMixTest, TwoLoudestEffectsOverTheMusicStayUnderFullScale) {
  std::vector<float> effects;
  for (const char* n : scenes::kSoundNames)
    if (std::string(n) != "bgm") effects.push_back(ClipGen::Peak(*Clip(n)));
  std::sort(effects.rbegin(), effects.rend());
  ASSERT_GE(effects.size(), 2u);
  float music = ClipGen::Peak(*Clip("bgm")) * scenes::kMusicVolume;
  EXPECT_LT(effects[0] + effects[1] + music, 1.f);
}

TEST_F(SoundMixTest, MusicTemplateLoopsQuietlyAndTheLoopHasNoClick) {
  TemplateRef t = res.LoadTemplate("Music/bgm");
  ASSERT_TRUE(t);
  auto root = t->Build();
  auto* src = root->GetBehaviour<AudioSource>();
  ASSERT_NE(src, nullptr);
  EXPECT_TRUE(src->loop);
  EXPECT_FLOAT_EQ(src->Volume(), scenes::kMusicVolume);
  const AudioClip& c = *Clip("bgm");
  // Whole bars at 120 beats a minute, and both ends close to silence so the wrap does not pop.
  EXPECT_NEAR(std::fmod(c.Length(), 2.f), 0.f, 0.01f);
  EXPECT_LT(std::fabs(c.Samples().front()), 0.05f);
  EXPECT_LT(std::fabs(c.Samples().back()), 0.05f);
  // Effects are one-shots.
  auto hit = res.LoadTemplate("Music/CollisionMusic")->Build();
  EXPECT_FALSE(hit->GetBehaviour<AudioSource>()->loop);
}

}  // namespace
