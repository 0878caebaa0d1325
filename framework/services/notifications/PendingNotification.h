#pragma once
// One local notification offered by a generator. Its date is UTC Unix seconds; the
// constructors move a date that falls in the local night (before 08:00, or in the 23rd
// hour) to the morning, minutes and seconds kept.
#include <cstdint>
#include <string>

namespace framework {

class PendingNotification {
 public:
  struct AtDate {
    int64_t unixSeconds = 0;
  };

  std::string title;
  std::string subTitle;
  std::string tickerText;
  std::string trackingType;
  int32_t dictionaryId = 0;
  int64_t date = 0;  // UTC Unix seconds
  bool isInDictionary = false;
  std::string imageUrl;

  PendingNotification() = default;
  // Due `seconds` from now (the wall clock).
  PendingNotification(std::string title, std::string subTitle, std::string tickerText, std::string trackingType,
                      double seconds, int32_t dictionaryId, bool isInDictionary, std::string imageUrl);
  PendingNotification(std::string title, std::string subTitle, std::string tickerText, std::string trackingType,
                      AtDate date, int32_t dictionaryId, bool isInDictionary, std::string imageUrl);

  // The quiet-hours rule over a UTC date, with the local offset in seconds.
  static int64_t MoveOutOfQuietHours(int64_t unixSeconds, int32_t localOffsetSeconds);

  // {"title":"...","subTitle":"...","tickerText":"...","date":"...","dictionaryId":"..."},
  // the texts escaped.
  std::string ToString() const;
};

}  // namespace framework
