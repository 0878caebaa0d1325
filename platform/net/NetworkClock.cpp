/*
 * Adds an offset, moved forward by tests, to the steady clock, so that waits measured on it can
 * end without sleeping.
 */
#include "platform/net/NetworkClock.h"

#include <atomic>
#include <chrono>

namespace platform::net {
namespace {

std::atomic<double> advancedForTests{0};

}  // namespace

double NetworkClock::Now() {
  const double steady =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  return steady + advancedForTests.load(std::memory_order_relaxed);
}

void NetworkClock::AdvanceForTests(double seconds) {
  if (seconds <= 0) return;
  double now = advancedForTests.load(std::memory_order_relaxed);
  // A failed exchange reloads now, so concurrent advances add up: 5 and 3 from two threads give 8.
  while (!advancedForTests.compare_exchange_weak(now, now + seconds, std::memory_order_relaxed)) {
  }
}

WaitUntil WaitNetworkSeconds(double seconds) {
  const double until = NetworkClock::Now() + seconds;
  return WaitUntil([until] { return NetworkClock::Now() >= until; });
}

}  // namespace platform::net
