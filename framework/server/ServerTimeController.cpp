/*
 * Adds the device seconds elapsed since the reference to the reference itself; while both stored
 * times are zero the same sum is plain device time. Tick counts seconds from frame time, apart
 * from that clock, and reads the clock just to stamp the event it posts.
 */
#include "framework/server/ServerTimeController.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/di/Container.h"
#include "platform/engine/Time.h"

namespace framework {

ServerTimeController::ServerTimeController()
    : ServerTimeController([] { return platform::WallClock::UtcNowUnixSeconds(); }) {}

ServerTimeController::ServerTimeController(Clock deviceClock, std::shared_ptr<IMessageBusGlobalSubscriber> messageBus)
    : _deviceClock(std::move(deviceClock)), _messageBus(std::move(messageBus)) {}

std::shared_ptr<ServerTimeController> ServerTimeController::Create(platform::di::Container& container) {
  return std::make_shared<ServerTimeController>([] { return platform::WallClock::UtcNowUnixSeconds(); },
                                                container.TryResolve<IMessageBusGlobalSubscriber>());
}

void ServerTimeController::SetReferenceTime(int64_t serverUnixSeconds) {
  _serverReferenceTime = serverUnixSeconds;
  _localTimeWhenReferenceSetted = _deviceClock();
  _hasReference = true;
}

int32_t ServerTimeController::GetHoursDifferenceWithServer() {
  return platform::WallClock::LocalOffsetSeconds() / 3600;
}

void ServerTimeController::Tick() {
  // Tested before the frame's time is added, so a 3.5 s frame posts nothing itself; the next three
  // frames post one event each.
  if (_timeElapsed >= 1.0f) {
    _timeElapsed -= 1.0f;
    if (_messageBus) _messageBus->Notify(SecondElapsedEvent(Time()));
    return;
  }
  _timeElapsed += platform::Time::DeltaTime();
}

int32_t ServerTimeProvider::Time() const {
  // Clamped while still 64-bit: 2147483648 becomes 2147483647, where a bare cast would turn
  // negative.
  const int64_t now = _clock->Time();
  return static_cast<int32_t>(
      std::clamp<int64_t>(now, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace framework
