/*
 * Shifts UTC seconds by the local offset and takes the remainder of a day, from which the local
 * midnight follows.
 */
#include "framework/services/notifications/NotificationTime.h"

#include <cstdio>
#include <ctime>

namespace framework::notification_time {

namespace {
// The C++ remainder takes the sign of a: -1 % 86400 is -1, which becomes 86399, the last second of
// the day before.
int64_t FloorMod(int64_t a, int64_t b) {
  int64_t r = a % b;
  return r < 0 ? r + b : r;
}
}  // namespace

int64_t LocalSecondOfDay(int64_t unixSeconds, int32_t localOffsetSeconds) {
  return FloorMod(unixSeconds + localOffsetSeconds, DAY);
}

int64_t LocalMidnight(int64_t unixSeconds, int32_t localOffsetSeconds) {
  return unixSeconds - LocalSecondOfDay(unixSeconds, localOffsetSeconds);
}

std::string IsoUtc(int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buffer;
}

}  // namespace framework::notification_time
