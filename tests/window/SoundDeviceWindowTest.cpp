// Sound through a real audio device: the windowed runtime mixes the game's clips itself and hands them to
// SDL's device. SDL's disk driver plays into a file, so what the device was given can be read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipGen.h"
#include "engine/platform/Backend.h"
#include "tests/support/TestWorld.h"

using namespace engine;

TEST(SoundDeviceWindow, AClipPlaysThroughTheDeviceAndStops) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run (make test does)";
  testing_support::TempDir dir;
  const std::string played = dir.Path() + "/played.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", played.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "5", 1);  // ms between buffers: the test need not wait out real time
  std::vector<std::int16_t> samples;
  {
    EngineConfig cfg;
    cfg.dataDir = dir.Path();
    Engine engine(cfg, MakeWindowBackend({}));
    std::string err;
    ASSERT_TRUE(engine.Start(err)) << err;
    AudioSystem& audio = engine.GetSystem<AudioSystem>();
    ASSERT_STREQ(audio.Output().Name(), "sdl_audio");
    // A full-scale square wave at 0.5 volume: every sample the device gets is +-(0.5 * 0.5) of full scale.
    auto clip = ClipGen::Tone("square", Waveform::Square, 441, 0.2f, 0.5f);
    audio.Output().Play(clip, 1, false, 0.5f);
    for (int i = 0; i < 400 && !audio.Output().IsFinished(1); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(audio.Output().IsFinished(1)) << "the one-shot did not end";
  }  // the device closes with the engine
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_DISKAUDIODELAY");
  std::ifstream in(played, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  samples.resize(bytes.size() / 2);
  std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(samples.size() * 2),
            reinterpret_cast<char*>(samples.data()));
  const auto loud = std::count_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; });
  // 0.2 s of stereo at the device's rate (44.1 kHz asked), give or take the resampling's last frame.
  EXPECT_NEAR(static_cast<double>(loud), 0.2 * 44100 * 2, 0.01 * 44100 * 2);
  const auto peak = *std::max_element(samples.begin(), samples.end());
  EXPECT_NEAR(peak, 0.25 * 32767, 300);
}
