// KXRandom: random generators per owner object, all seeded with one seed per application run. The seed is
// recorded in "seed.ini" in the data directory (the 20 newest entries, newest first) so that a run can be
// replayed: when the file says NeedNewSeed=0, the newest recorded seed is used again. The range helpers draw
// from the engine's shared random source instead.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <random>

// A seeded generator whose sequence depends only on its seed.
class KXRandomGenerator {
 public:
  explicit KXRandomGenerator(std::int32_t seed) : mEngine(static_cast<std::uint32_t>(seed)) {}
  // Non-negative, below the largest 32-bit integer.
  std::int32_t Next();
  // [0, max); 0 when max <= 0.
  std::int32_t Next(std::int32_t max);
  // [min, max); min when max <= min.
  std::int32_t Next(std::int32_t min, std::int32_t max);
  // [0, 1).
  double NextDouble();

 private:
  std::mt19937 mEngine;
};

class KXRandom {
 public:
  static std::map<const void*, std::unique_ptr<KXRandomGenerator>> s_AllRandoms;
  static bool NeedNewSeed;
  static std::int32_t Seed;

  static KXRandomGenerator& GetRandom(const void* obj);
  static void Remove(const void* obj);
  static void ResetRandom() { Seed = 0; }
  static int Range(const void* obj, int min, int max);
  static int RangeInt(const void* obj, int min, int max) { return Range(obj, min, max); }
  static float Range(const void* obj, float min, float max);
  static float RangeFloat(const void* obj, float min, float max) { return Range(obj, min, max); }
  static float Value(const void* obj);
  static void DumpRandomCount();

 private:
  static void EstablishSeed();
};
