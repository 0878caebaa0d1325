#pragma once
// The real clock of a windowed run: measures each frame's wall time and sleeps what is
// left of the frame so the loop keeps the target frame rate. A frame that ran late is
// not made up for by shorter ones after it (no burst of catch-up frames).
#include <functional>

namespace platform::window {

class FramePacer {
 public:
  using NowFn = std::function<double()>;        // seconds on a steady clock
  using SleepFn = std::function<void(double)>;  // seconds

  FramePacer();  // the process's steady clock
  FramePacer(NowFn now, SleepFn sleep);

  // Waits until the next frame is due at fps (no wait when fps <= 0) and returns the
  // seconds since the previous call (0 on the first).
  double NextFrame(int fps);

 private:
  NowFn _now;
  SleepFn _sleep;
  double _last = -1;
  double _due = -1;
};

}  // namespace platform::window
