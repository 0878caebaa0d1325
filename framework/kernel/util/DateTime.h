#pragma once
// A calendar date and time of day: 100-nanosecond ticks since 0001-01-01 00:00:00 and
// a kind that says whether the reading is UTC, local time or unspecified. Values stay
// within the years 1 to 9999; arithmetic past either end stops there. Equality and
// order compare the ticks alone, whatever the kind.
#include <compare>
#include <cstdint>

namespace framework {

enum class DateTimeKind { Unspecified, Utc, Local };

// Sunday 0 to Saturday 6.
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
 public:
  static constexpr int64_t TICKS_PER_MILLISECOND = 10'000;
  static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
  static constexpr int64_t TICKS_PER_DAY = 86'400 * TICKS_PER_SECOND;
  static constexpr int64_t MIN_TICKS = 0;
  static constexpr int64_t MAX_TICKS = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  static constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;  // 1970-01-01

  constexpr DateTime() = default;
  // Ticks outside the range stop at its ends.
  constexpr explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
      : _ticks(ticks < MIN_TICKS ? MIN_TICKS : ticks > MAX_TICKS ? MAX_TICKS : ticks), _kind(kind) {}

  // False (and `out` untouched) for a day that is not in the calendar or a time out of
  // 00:00:00.000 to 23:59:59.999.
  static bool TryMake(int year, int month, int day, int hour, int minute, int second, int millisecond,
                      DateTimeKind kind, DateTime& out);
  // The same, where a bad date is the caller's mistake (throws MisuseError).
  static DateTime Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                       int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);

  // The engine's wall clock (simulated in tests and headless runs).
  static DateTime UtcNow();

  constexpr int64_t Ticks() const { return _ticks; }
  constexpr DateTimeKind Kind() const { return _kind; }

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(TimeOfDayTicks() / (3600 * TICKS_PER_SECOND)); }
  int Minute() const { return static_cast<int>(TimeOfDayTicks() / (60 * TICKS_PER_SECOND) % 60); }
  int Second() const { return static_cast<int>(TimeOfDayTicks() / TICKS_PER_SECOND % 60); }
  int Millisecond() const { return static_cast<int>(TimeOfDayTicks() / TICKS_PER_MILLISECOND % 1000); }
  DayOfWeek GetDayOfWeek() const;  // 0001-01-01 was a Monday
  // Midnight of the same day, same kind.
  DateTime Date() const { return DateTime(_ticks - TimeOfDayTicks(), _kind); }

  DateTime AddTicks(int64_t ticks) const;
  DateTime AddSeconds(int64_t seconds) const;
  DateTime AddDays(int64_t days) const;

  friend constexpr bool operator==(const DateTime& a, const DateTime& b) { return a._ticks == b._ticks; }
  friend constexpr std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
    return a._ticks <=> b._ticks;
  }

 private:
  constexpr int64_t TimeOfDayTicks() const { return _ticks % TICKS_PER_DAY; }

  int64_t _ticks = 0;
  DateTimeKind _kind = DateTimeKind::Unspecified;
};

}  // namespace framework
