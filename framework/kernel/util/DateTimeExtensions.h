#pragma once
// Dates and Unix seconds. Seconds are 64-bit, so nothing wraps in 2038. A date's kind is
// ignored when it is counted: a local reading counts as if it were UTC.
#include <cstdint>

#include "framework/kernel/util/DateTime.h"

namespace framework {

class DateTimeExtensions {
 public:
  // 1970-01-01 00:00:00, unspecified kind: every count of seconds starts here.
  static constexpr DateTime startDate{DateTime::UNIX_EPOCH_TICKS};

  // Whole seconds from startDate to the date, the fraction cut toward zero.
  static int64_t ToTimestamp(const DateTime& date);
  // startDate plus that many seconds, unspecified kind.
  static DateTime ToDateTime(int64_t seconds);
  // Midnight (same kind) of the latest day on or before the date that falls on `startOfWeek`.
  static DateTime StartOfWeek(const DateTime& date, DayOfWeek startOfWeek);
};

class IntExtensions {
 public:
  static DateTime ToDate(int64_t seconds) { return DateTimeExtensions::ToDateTime(seconds); }
};

}  // namespace framework
