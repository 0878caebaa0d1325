#pragma once
// Seedable random streams, so a seeded run repeats exactly. A run has several streams,
// each seeded from the run's seed: gameplay draws from its own, so a draw added to an
// effect, a sound, a retry or a meta system never shifts what gameplay draws next.
//
//   Random::Seed(7);                                     // every stream of the run
//   float x = Random::Gameplay().Range(-1.0f, 1.0f);     // where a rival heads
//   float r = Random::Effects().Range(0.0f, 360.0f);     // how an icon spins
//
// The streams belong to the current engine (it installs its own while it is current); with
// no engine, a process-wide set answers. The plain statics (Random::Range, ...) draw from
// the gameplay stream; new code names its stream.
#include <cstdint>
#include <random>
#include <span>

#include "platform/core/Errors.h"
#include "platform/core/Math.h"

namespace platform {

class RandomStream {
 public:
  static constexpr uint64_t DEFAULT_SEED = 0x5eed;

  explicit RandomStream(uint64_t seed = DEFAULT_SEED) : _engine(seed) {}
  void Seed(uint64_t seed) { _engine.seed(seed); }

  float Value();                       // [0, 1]
  float Range(float min, float max);   // inclusive both ends
  int Range(int min, int maxExclusive);  // min when the range is empty
  Vec2 InsideUnitCircle();
  Vec3 OnUnitSphere();
  uint64_t NextBits() { return _engine(); }

  template <class T>
  const T& Element(std::span<const T> items) {
    if (items.empty()) throw MisuseError("Random::Element on an empty list");
    return items[static_cast<size_t>(Range(0, static_cast<int>(items.size())))];
  }

 private:
  std::mt19937_64 _engine;
};

// The streams of one run. Gameplay's is seeded with the run's seed itself, the others with
// values derived from it.
class RandomSources {
 public:
  explicit RandomSources(uint64_t seed = RandomStream::DEFAULT_SEED) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t RunSeed() const { return _seed; }  // the seed last given

  RandomStream gameplay;  // what the level does: rivals, collectables, drops
  RandomStream effects;   // what is only seen: spins, scatters, flights
  RandomStream audio;     // which song or sound
  RandomStream retries;   // waits before calls are tried again
  RandomStream meta;      // menus, offers, rewards, level choice after the last level

 private:
  uint64_t _seed = RandomStream::DEFAULT_SEED;
};

class Random {
 public:
  // Seeds every stream of the current sources.
  static void Seed(uint64_t seed) { Current().Seed(seed); }

  static RandomStream& Gameplay() { return Current().gameplay; }
  static RandomStream& Effects() { return Current().effects; }
  static RandomStream& Audio() { return Current().audio; }
  static RandomStream& Retries() { return Current().retries; }
  static RandomStream& Meta() { return Current().meta; }

  // The gameplay stream.
  static float Value() { return Gameplay().Value(); }
  static float Range(float min, float max) { return Gameplay().Range(min, max); }
  static int Range(int min, int maxExclusive) { return Gameplay().Range(min, maxExclusive); }
  static Vec2 InsideUnitCircle() { return Gameplay().InsideUnitCircle(); }
  static Vec3 OnUnitSphere() { return Gameplay().OnUnitSphere(); }
  static uint64_t NextBits() { return Gameplay().NextBits(); }
  template <class T>
  static const T& Element(std::span<const T> items) {
    return Gameplay().Element(items);
  }

  // The sources the statics draw from; null installs the process-wide set again.
  static RandomSources& Current();
  static void SetCurrent(RandomSources* sources);
};

}  // namespace platform
