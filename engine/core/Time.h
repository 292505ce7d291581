// Time as the game reads it: the frame's scaled and unscaled durations, the fixed step (0.02 s), scaled and
// real time since launch, the time scale, and the frame counters. During a fixed step DeltaTime() is the step.
#pragma once
#include <cstdint>

namespace engine {

struct TimeState {
  double scaledTime = 0;    // scaled seconds since launch
  double realTime = 0;      // unscaled seconds since launch
  double fixedTime = 0;     // scaled time of the last fixed step
  float deltaTime = 0;      // scaled duration of this frame
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;
  double fixedAccumulator = 0;
  bool inFixedStep = false;
  std::int64_t frameCount = 0;
  std::int64_t renderedFrameCount = 0;
  std::int64_t fixedStepCount = 0;
};

class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float dt);
  static double TimeSinceStart();         // scaled
  static double RealtimeSinceStartup();   // unscaled
  static float TimeScale();
  static void SetTimeScale(float s);
  static std::int64_t FrameCount();
  static std::int64_t RenderedFrameCount();
  static std::int64_t FixedStepCount();
  static bool InFixedStep();
};

}  // namespace engine
