// xoshiro256** as the engine's random source; the same seed gives the same draws on every machine.
#include "engine/random/Random.h"

#include "engine/Engine.h"

namespace engine {

// Advances x in place, so repeated calls from Seed yield a sequence.
static std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

static inline std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

void RandomSource::Seed(std::uint64_t seed) {
  std::uint64_t x = seed;
  // The mixing is one-to-one and x differs each time, so at most one word can be zero; an all-zero
  // state would make Next return zero forever.
  for (auto& v : s_) v = SplitMix(x);
}

std::uint64_t RandomSource::Next() {
  std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  // Taken before s_[1] changes below; the order of these updates defines the sequence.
  std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

// The upper bound is exclusive: Range(3, 7) has span 4 and gives 3 to 6. An empty range returns a
// without using a draw.
int RandomSource::Range(int a, int b) {
  if (b <= a) return a;
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  return static_cast<int>(a + static_cast<std::int64_t>(Next() % span));
}

float RandomSource::Range(float a, float b) {
  // 24 random bits give a float in [0, 1] with both ends reachable.
  float u = static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
  return a + (b - a) * u;
}

static RandomSource& Fallback() {
  static RandomSource s;
  return s;
}

// Draws come from the current engine's generator, or from one shared fallback when there is none;
// each keeps its own state and seed.
RandomSource& Random::Source() {
  Engine* e = Engine::Current();
  return e ? e->Rng() : Fallback();
}
void Random::Seed(std::uint64_t seed) { Source().Seed(seed); }
int Random::Range(int a, int b) { return Source().Range(a, b); }
float Random::Range(float a, float b) { return Source().Range(a, b); }
float Random::Value() { return Source().Value(); }

}  // namespace engine
