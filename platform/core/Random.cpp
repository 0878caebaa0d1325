/*
 * Shapes raw 64-bit draws into floats, integers and points, and picks the current set of streams.
 * That set is held by a bare pointer which owns nothing, so an installed set must stay alive until
 * another, or null, replaces it.
 */
#include "platform/core/Random.h"

#include "platform/core/RunSeed.h"

#include <cmath>

namespace platform {
namespace {

// SplitMix64: spreads one seed into unrelated seeds for the other streams.
uint64_t Mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

RandomSources& ProcessSources() {
  static RandomSources sources;
  return sources;
}
RandomSources* g_current = nullptr;

}  // namespace

float RandomStream::Value() {
  // 24 random bits mapped onto [0, 1] with both ends reachable.
  return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float RandomStream::Range(float min, float max) { return min + (max - min) * Value(); }

int RandomStream::Range(int min, int maxExclusive) {
  // Returns before drawing, so an empty range leaves the stream unmoved and the modulo never
  // divides by zero.
  if (maxExclusive <= min) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  return min + static_cast<int>(NextBits() % span);
}

Vec2 RandomStream::InsideUnitCircle() {
  float angle = Range(0.0f, 2.0f * math::PI);
  // The root evens out the area: a quarter of draws fall within half the radius, which holds a
  // quarter of the disc.
  float r = std::sqrt(Value());
  return {r * std::cos(angle), r * std::sin(angle)};
}

Vec3 RandomStream::OnUnitSphere() {
  float z = Range(-1.0f, 1.0f);
  float angle = Range(0.0f, 2.0f * math::PI);
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(angle), r * std::sin(angle), z};
}

void RandomSources::Seed(uint64_t seed) {
  _seed = seed;
  gameplay.Seed(seed);
  // Mix is one-to-one, so the four xored inputs give four different seeds.
  effects.Seed(Mix(seed ^ 1));
  audio.Seed(Mix(seed ^ 2));
  retries.Seed(Mix(seed ^ 3));
  meta.Seed(Mix(seed ^ 4));
}

RandomSources& Random::Current() { return g_current ? *g_current : ProcessSources(); }
void Random::SetCurrent(RandomSources* sources) { g_current = sources; }

uint64_t RunSeed() { return Random::Current().RunSeed(); }

}  // namespace platform
