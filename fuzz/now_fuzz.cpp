// The --now time: whatever is accepted is a time of the years 1 to 9999.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/engine/Time.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::int64_t seconds = 0;
  if (!platform::WallClock::TryParseIso8601(text.c_str(), seconds)) return 0;
  constexpr std::int64_t FIRST = -62135596800, LAST = 253402300799;  // 0001-01-01, 9999-12-31T23:59:59
  if (seconds < FIRST || seconds > LAST || platform::WallClock::UnixSecondsToTicks(seconds) < 0) std::abort();
  return 0;
}
