#include "framework/meta/gacha/GachaRandom.h"

#include <limits>

namespace framework {

int32_t SeededGachaRandom::Next(int32_t n) {
  if (n <= 0) return 0;
  // Rejection keeps every value equally likely: draws at or past the last whole multiple
  // of n are drawn again.
  const uint64_t range = static_cast<uint64_t>(n);
  const uint64_t limit = std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % range;
  uint64_t bits = _engine();
  while (bits >= limit) bits = _engine();
  return static_cast<int32_t>(bits % range);
}

}  // namespace framework
