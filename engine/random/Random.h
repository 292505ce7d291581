// The engine's shared random source: uniform integers in [a, b) (equal bounds give a) and floats in [a, b],
// seeded by --seed so that runs repeat exactly.
#pragma once
#include <cstdint>

namespace engine {

class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint64_t Next();
  int Range(int a, int b);          // [a, b); a when b <= a
  float Range(float a, float b);    // [a, b]
  float Value() { return Range(0.f, 1.f); }

 private:
  std::uint64_t s_[4];
};

// The running engine's source (a process default when none runs).
class Random {
 public:
  static void Seed(std::uint64_t seed);
  static int Range(int a, int b);
  static float Range(float a, float b);
  static float Value();
  static RandomSource& Source();
};

}  // namespace engine
