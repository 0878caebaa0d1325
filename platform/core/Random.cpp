#include "platform/core/Random.h"

#include "platform/core/RunSeed.h"

#include <cmath>
#include <random>

namespace platform {
namespace {
constexpr uint64_t START_SEED = 0x5eed;
uint64_t lastSeed = START_SEED;
std::mt19937_64& Engine() {
  static std::mt19937_64 engine(START_SEED);
  return engine;
}
}  // namespace

void Random::Seed(uint64_t seed) {
  lastSeed = seed;
  Engine().seed(seed);
}

uint64_t RunSeed() { return lastSeed; }

uint64_t Random::NextBits() { return Engine()(); }

float Random::Value() {
  // 24 random bits mapped onto [0, 1] with both ends reachable.
  return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  return min + static_cast<int>(NextBits() % span);
}

Vec2 Random::InsideUnitCircle() {
  float angle = Range(0.0f, 2.0f * math::PI);
  float r = std::sqrt(Value());
  return {r * std::cos(angle), r * std::sin(angle)};
}

Vec3 Random::OnUnitSphere() {
  float z = Range(-1.0f, 1.0f);
  float angle = Range(0.0f, 2.0f * math::PI);
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(angle), r * std::sin(angle), z};
}

}  // namespace platform
