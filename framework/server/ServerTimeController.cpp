#include "framework/server/ServerTimeController.h"

#include <utility>

#include "platform/engine/Time.h"

namespace framework {

ServerTimeController::ServerTimeController() : ServerTimeController([] { return platform::WallClock::UtcNowUnixSeconds(); }) {}

ServerTimeController::ServerTimeController(Clock deviceClock) : _deviceClock(std::move(deviceClock)) {}

void ServerTimeController::SetReferenceTime(int64_t serverUnixSeconds) {
  _reference = serverUnixSeconds;
  _deviceAtReference = _deviceClock();
  _hasReference = true;
}

int64_t ServerTimeController::Time() const {
  const int64_t now = _deviceClock();
  return _hasReference ? _reference + (now - _deviceAtReference) : now;
}

}  // namespace framework
