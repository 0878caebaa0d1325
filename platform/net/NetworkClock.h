#pragma once
// The clock of network waits: the device's monotonic clock, never game time. A headless
// run's simulated clock moves far faster than replies come, so a wait for the network
// measured in frames or game seconds gives up on (and sends again) calls that are only
// slow. Tests move this clock on by hand instead of sleeping.
#include "platform/engine/Routine.h"

namespace platform::net {

class NetworkClock {
 public:
  // Seconds on a monotonic clock; only differences mean anything.
  static double Now();
  static void AdvanceForTests(double seconds);
};

// Waits until the network clock has moved `seconds` on, checked once a frame.
WaitUntil WaitNetworkSeconds(double seconds);

}  // namespace platform::net
