/*
 * Converts between dates and Unix seconds by tick arithmetic from startDate, and finds the start
 * of a week.
 */
#include "framework/kernel/util/DateTimeExtensions.h"

namespace framework {

int64_t DateTimeExtensions::ToTimestamp(const DateTime& date) {
  return (date.Ticks() - startDate.Ticks()) / DateTime::TICKS_PER_SECOND;  // division cuts toward zero
}

DateTime DateTimeExtensions::ToDateTime(int64_t seconds) { return startDate.AddSeconds(seconds); }

DateTime DateTimeExtensions::StartOfWeek(const DateTime& date, DayOfWeek startOfWeek) {
  int back = static_cast<int>(date.GetDayOfWeek()) - static_cast<int>(startOfWeek);
  // A difference of -1 becomes 6 days back, so the result never lies after the date.
  if (back < 0) back += 7;
  return date.AddDays(-back).Date();
}

}  // namespace framework
