/*
 * A delay is first turned into an instant and then takes the same path as a given instant: the
 * date is moved out of the local night once, at construction, using the local offset of that
 * moment. The date field is public, and a later change to it does not pass through the rule again.
 */
#include "framework/services/notifications/PendingNotification.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "framework/services/notifications/NotificationTime.h"
#include "platform/engine/Time.h"

namespace framework {

// The delay is rounded to whole seconds, halves away from zero: 59.5 counts as 60.
PendingNotification::PendingNotification(std::string title_, std::string subTitle_, std::string tickerText_,
                                         std::string trackingType_, double seconds, int32_t dictionaryId_,
                                         bool isInDictionary_, std::string imageUrl_)
    : PendingNotification(std::move(title_), std::move(subTitle_), std::move(tickerText_), std::move(trackingType_),
                          AtDate{platform::WallClock::UtcNowUnixSeconds() + static_cast<int64_t>(std::llround(seconds))},
                          dictionaryId_, isInDictionary_, std::move(imageUrl_)) {}

PendingNotification::PendingNotification(std::string title_, std::string subTitle_, std::string tickerText_,
                                         std::string trackingType_, AtDate at, int32_t dictionaryId_,
                                         bool isInDictionary_, std::string imageUrl_)
    : title(std::move(title_)), subTitle(std::move(subTitle_)), tickerText(std::move(tickerText_)),
      trackingType(std::move(trackingType_)), dictionaryId(dictionaryId_),
      date(MoveOutOfQuietHours(at.unixSeconds, platform::WallClock::LocalOffsetSeconds())),
      isInDictionary(isInDictionary_), imageUrl(std::move(imageUrl_)) {}

// Adds whole hours, which keeps minutes and seconds: 03:45 local gains five hours and becomes
// 08:45, and 23:30 gains nine and becomes 08:30 the next day.
int64_t PendingNotification::MoveOutOfQuietHours(int64_t unixSeconds, int32_t localOffsetSeconds) {
  int64_t hour = notification_time::LocalSecondOfDay(unixSeconds, localOffsetSeconds) / 3600;
  if (hour < 8) return unixSeconds + (8 - hour) * 3600;
  if (hour == 23) return unixSeconds + 9 * 3600;
  return unixSeconds;
}

std::string PendingNotification::ToString() const {
  // The ordered type keeps the keys as written here, where the plain one would sort them. Text
  // that is not valid UTF-8 makes dump throw.
  nlohmann::ordered_json j = {{"title", title},
                              {"subTitle", subTitle},
                              {"tickerText", tickerText},
                              {"date", notification_time::IsoUtc(date)},
                              {"dictionaryId", std::to_string(dictionaryId)}};
  return j.dump();
}

}  // namespace framework
