/*
 * Paces a loop by moving a deadline one period per call and sleeping until it, with the clock and
 * sleep passed in as functions.
 */
#include "platform/window/FramePacer.h"

#include <chrono>
#include <thread>

namespace platform::window {

FramePacer::FramePacer()
    : FramePacer(
          [] {
            using namespace std::chrono;
            return duration<double>(steady_clock::now().time_since_epoch()).count();
          },
          [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }) {}

FramePacer::FramePacer(NowFn now, SleepFn sleep) : _now(std::move(now)), _sleep(std::move(sleep)) {}

double FramePacer::NextFrame(int fps) {
  double now = _now();
  if (_last < 0) {
    _last = _due = now;
    return 0;
  }
  if (fps > 0) {
    const double period = 1.0 / fps;
    // Advancing the previous deadline, not the current time, lets an overlong sleep shorten the
    // next one: at 50 fps, waking at 20.5 ms still leaves the next deadline at 40 ms.
    _due += period;
    // Behind by more than a frame: start counting from now instead of hurrying.
    if (_due < now - period) _due = now;
    if (_due > now) {
      _sleep(_due - now);
      now = _now();
    }
  } else {
    _due = now;
  }
  const double dt = now - _last;
  _last = now;
  return dt;
}

}  // namespace platform::window
