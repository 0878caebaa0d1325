/*
 * Measures active time as the clock less an offset that grows on each resume.
 */
#include "framework/services/telemetry/ActiveTimeTracker.h"

#include "platform/engine/Time.h"

namespace framework {

ActiveTimeTracker::ActiveTimeTracker(Clock clock) : _clock(std::move(clock)) {}

double ActiveTimeTracker::Now() const { return _clock ? _clock() : platform::Time::RealtimeSinceStartup(); }

double ActiveTimeTracker::GetActiveTime() const { return Now() - pausedDuration; }

void ActiveTimeTracker::ResetActiveTime() { pausedDuration = Now(); }

// Paused at 10 and resumed at 25, the offset grows by 15, so at 30 the active time is 15.
void ActiveTimeTracker::Pause(bool pauseStatus) {
  if (pauseStatus) timeAtPause = Now();
  else pausedDuration += Now() - timeAtPause;
}

}  // namespace framework
