/*
 * Builds an id from the clock and a random number.
 */
#include "framework/kernel/util/RandomIdGenerator.h"

#include "framework/kernel/util/DateTimeExtensions.h"
#include "platform/core/Random.h"

namespace framework {

std::string RandomIdGenerator::GenerateNewId() {
  const int64_t now = DateTimeExtensions::ToTimestamp(DateTime::UtcNow());
  // The upper bound is exclusive. Ids made within one second differ only by this number.
  const int suffix = platform::Random::Range(100000, 2147483647);
  return "ID" + std::to_string(now) + "-" + std::to_string(suffix);
}

}  // namespace framework
