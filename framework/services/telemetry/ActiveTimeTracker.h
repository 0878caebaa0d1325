#pragma once
// Time spent with the app in focus, over the real-time clock (seconds since start, which
// runs on in the background): the clock minus a reference point that a reset moves to
// the present and each pause moves forward by its length.
#include <functional>

namespace framework {

class ActiveTimeTracker {
 public:
  using Clock = std::function<double()>;

  // The engine's real time since start unless replaced.
  explicit ActiveTimeTracker(Clock clock = {});

  void Initialize() { pausedDuration = 0; }
  double GetActiveTime() const;
  void ResetActiveTime();
  // true when focus is lost, false when it comes back.
  void Pause(bool pauseStatus);

  double timeAtPause = 0;
  double pausedDuration = 0;

 private:
  double Now() const;
  Clock _clock;
};

}  // namespace framework
