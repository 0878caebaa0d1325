#pragma once
// One seedable random source for the whole process, so a seeded run repeats exactly.
#include <cstdint>
#include <span>

#include "platform/core/Errors.h"
#include "platform/core/Math.h"

namespace platform {

class Random {
 public:
  static void Seed(uint64_t seed);
  static float Value();                      // [0, 1]
  static float Range(float min, float max);  // inclusive both ends
  static int Range(int min, int maxExclusive);  // min when the range is empty
  static Vec2 InsideUnitCircle();
  static Vec3 OnUnitSphere();
  static uint64_t NextBits();

  template <class T>
  static const T& Element(std::span<const T> items) {
    if (items.empty()) throw MisuseError("Random::Element on an empty list");
    return items[static_cast<size_t>(Range(0, static_cast<int>(items.size())))];
  }
};

}  // namespace platform
