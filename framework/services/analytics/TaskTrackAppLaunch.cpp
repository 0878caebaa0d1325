/*
 * Runs once per start-up: it wires the attribution adapter and the user id on every launch, then
 * sends the daily events only if the stored day differs from today. Each dependency is optional,
 * and the task completes whichever are absent.
 */
#include "framework/services/analytics/TaskTrackAppLaunch.h"

#include <cstdint>

#include "framework/kernel/data/IAnalyticsProvider.h"
#include "framework/kernel/data/IGameStaticModel.h"
#include "framework/services/analytics/AppsFlyerAnalyticsProvider.h"
#include "framework/services/analytics/GameAnalyticsProvider.h"
#include "platform/di/Container.h"
#include "platform/engine/Time.h"
#include "platform/serial/Serial.h"
#include "platform/system/Preferences.h"

namespace framework {

void TaskTrackAppLaunch::Describe(platform::serial::Fields<TaskTrackAppLaunch>& f) { f.Base<Task>(); }

void TaskTrackAppLaunch::Inject(platform::di::Container& container) {
  Task::Inject(container);
  _analyticsProvider = container.TryResolve<IAnalyticsProvider>();
  _gameAnalytics = container.TryResolve<GameAnalyticsProvider>();
  _appsFlyer = container.TryResolve<AppsFlyerAnalyticsProvider>();
  _staticModel = container.TryResolve<IGameStaticModel>();
}

std::string TaskTrackAppLaunch::LocalDayText() {
  // The offset is added before dividing so that the day changes at local midnight. The division
  // rounds down for times before 1970: -1 second falls on day -1, not day 0.
  const int64_t local = platform::WallClock::UtcNowUnixSeconds() + platform::WallClock::LocalOffsetSeconds();
  // Days since 1970-01-01 to a civil date (proleptic Gregorian).
  int64_t days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
  // Moves day zero to 0000-03-01, so a leap day ends its year. Day 0 becomes 719468: era 4, day
  // 135080 of the era, year 369, day 306 of that year.
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months count from March as 0. Day 306 gives month index 10 and day 1; index 10 is January,
  // which belongs to the next civil year: 369 + 1600 + 1 = 1970.
  const int64_t mp = (5 * dayOfYear + 2) / 153;
  const int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const int64_t year = yearOfEra + era * 400 + (month <= 2);
  auto twoDigits = [](int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  return std::to_string(year) + "-" + twoDigits(month) + "-" + twoDigits(day);
}

void TaskTrackAppLaunch::DoStart() {
  if (_appsFlyer) _appsFlyer->SetProgressCollector(std::make_shared<FakeCollector>());
  if (_analyticsProvider) _analyticsProvider->SetUserId(_staticModel ? _staticModel->LocalUserId() : std::string());
  const std::string today = LocalDayText();
  platform::IPreferences& prefs = platform::Preferences::Current();
  // Any difference counts, so a clock set back to another day also sends again.
  if (prefs.GetString(FIRST_SESSION_KEY, "") != today) {
    if (_gameAnalytics)
      _gameAnalytics->SendEvent(std::make_shared<DesignEvent>(sizeof(void*) == 8 ? "64Bits" : "32Bits",
                                                              std::map<std::string, std::string>{},
                                                              std::vector<std::string>{"CPU"}));
    if (_appsFlyer) _appsFlyer->SendEvent(std::make_shared<DesignEvent>("SESSION"));
    // Stored even when an adapter is absent, so its event is not retried that day.
    prefs.SetString(FIRST_SESSION_KEY, today);
  }
  Complete();
}

}  // namespace framework
