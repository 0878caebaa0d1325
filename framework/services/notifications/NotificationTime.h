#pragma once
// Local calendar arithmetic over UTC Unix seconds and a fixed local offset.
#include <cstdint>
#include <string>

namespace framework::notification_time {

constexpr int64_t DAY = 86400;

// Seconds since the local midnight, 0 to 86399.
int64_t LocalSecondOfDay(int64_t unixSeconds, int32_t localOffsetSeconds);
// The UTC instant of the local midnight that starts the day holding `unixSeconds`.
int64_t LocalMidnight(int64_t unixSeconds, int32_t localOffsetSeconds);
// "2026-02-01T21:10:30Z".
std::string IsoUtc(int64_t unixSeconds);

}  // namespace framework::notification_time
