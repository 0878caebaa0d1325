#pragma once
// The video vocabulary of the message bus, posted by the rewarded video's event service.
// Nothing in the framework listens to them; games may.
#include <cstdint>
#include <string>

#include "framework/kernel/bus/Handler.h"

namespace framework {

struct StartedVideo : IMessageBusEvent {
  std::string type = "Video";
};
struct RewardedVideo : IMessageBusEvent {};
struct EndedVideo : IMessageBusEvent {};
struct FailedVideo : IMessageBusEvent {};
// Declared with the rest; never posted.
struct OpenedVideo : IMessageBusEvent {};
struct ClosedVideo : IMessageBusEvent {
  std::string type;
};
// The counts before this video.
struct VideoPlaybackStartedEvent : IMessageBusEvent {
  VideoPlaybackStartedEvent(int32_t today, int32_t total) : videoCountToday(today), videoCountTotal(total) {}
  int32_t videoCountToday;
  int32_t videoCountTotal;
};
// The counts after this video; success is whether it gave its reward.
struct VideoPlaybackFinishedEvent : IMessageBusEvent {
  VideoPlaybackFinishedEvent(bool success_, int32_t today, int32_t total)
      : success(success_), videoCountToday(today), videoCountTotal(total) {}
  bool success;
  int32_t videoCountToday;
  int32_t videoCountTotal;
};

}  // namespace framework
