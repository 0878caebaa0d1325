/*
 * Converts between tick counts and calendar dates with the chrono calendar, whose days count from
 * 1970, by shifting the day number by EPOCH_DAYS. Dates come in through TryMake, which checks each
 * part before it writes a result; the getters work the date out again from the ticks at each call.
 * Arithmetic saturates in int64 first and leaves the calendar's limits to the constructor.
 */
#include "framework/kernel/util/DateTime.h"

#include <chrono>
#include <limits>
#include <string>

#include "platform/core/Errors.h"
#include "platform/engine/Time.h"

namespace framework {
namespace {

using namespace std::chrono;

// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t EPOCH_DAYS = DateTime::UNIX_EPOCH_TICKS / DateTime::TICKS_PER_DAY;

// The division drops the time of day; it rounds down because ticks are never negative.
// UNIX_EPOCH_TICKS gives day 719162, less EPOCH_DAYS is 0, which is 1970-01-01.
year_month_day Civil(int64_t ticks) {
  return year_month_day(sys_days(days(ticks / DateTime::TICKS_PER_DAY - EPOCH_DAYS)));
}

// a + b, stopped at the ends of int64 (the constructor then stops it at the calendar's).
int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum;
  // A sum overflows only when both numbers have the same sign, so the sign of b tells which end
  // was passed.
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return sum;
}

int64_t SaturatingMultiply(int64_t a, int64_t b) {
  int64_t product;
  // Neither factor can be zero on overflow, so equal signs mean the upper end. 20,000,000 days
  // would be about 1.7e19 ticks, beyond int64, and end up at MAX_TICKS.
  if (__builtin_mul_overflow(a, b, &product))
    return (a < 0) == (b < 0) ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return product;
}

}  // namespace

bool DateTime::TryMake(int y, int m, int d, int hour, int minute, int second, int millisecond, DateTimeKind kind,
                       DateTime& out) {
  if (y < 1 || y > 9999) return false;
  const year_month_day ymd{year(y), month(static_cast<unsigned>(m)), day(static_cast<unsigned>(d))};
  // ok() knows the leap years: 29 February passes for 2024 and fails for 2023.
  if (m < 1 || d < 1 || !ymd.ok()) return false;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999)
    return false;
  const int64_t dayNumber = sys_days(ymd).time_since_epoch().count() + EPOCH_DAYS;
  // The seconds of a day, at most 86,399, fit an int; the 64-bit constant widens the product.
  // 01:02:03.004 is 3,723 seconds and gives 37,230,040,000 ticks.
  const int64_t timeOfDay =
      ((hour * 60 + minute) * 60 + second) * TICKS_PER_SECOND + static_cast<int64_t>(millisecond) * TICKS_PER_MILLISECOND;
  out = DateTime(dayNumber * TICKS_PER_DAY + timeOfDay, kind);
  return true;
}

DateTime DateTime::Make(int y, int m, int d, int hour, int minute, int second, int millisecond, DateTimeKind kind) {
  DateTime out;
  if (!TryMake(y, m, d, hour, minute, second, millisecond, kind, out))
    throw platform::MisuseError("DateTime: no such date " + std::to_string(y) + "-" + std::to_string(m) + "-" +
                                std::to_string(d) + " " + std::to_string(hour) + ":" + std::to_string(minute) + ":" +
                                std::to_string(second) + "." + std::to_string(millisecond));
  return out;
}

DateTime DateTime::UtcNow() { return DateTime(platform::WallClock::UtcNowTicks(), DateTimeKind::Utc); }

int DateTime::Year() const { return static_cast<int>(Civil(_ticks).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(Civil(_ticks).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(Civil(_ticks).day())); }

DayOfWeek DateTime::GetDayOfWeek() const {
  // Day 0 was a Monday, hence the 1. For 1970-01-01, 719163 % 7 is 4, a Thursday.
  return static_cast<DayOfWeek>((_ticks / TICKS_PER_DAY + 1) % 7);
}

DateTime DateTime::AddTicks(int64_t ticks) const { return DateTime(SaturatingAdd(_ticks, ticks), _kind); }
DateTime DateTime::AddSeconds(int64_t seconds) const { return AddTicks(SaturatingMultiply(seconds, TICKS_PER_SECOND)); }
DateTime DateTime::AddDays(int64_t days) const { return AddTicks(SaturatingMultiply(days, TICKS_PER_DAY)); }

}  // namespace framework
