#pragma once
// Work handed to the main thread: any thread posts, the frame loop drains once a frame.
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class MainThreadDispatcher {
 public:
  // The process-wide dispatcher the frame loop drains.
  static MainThreadDispatcher& Instance();

  // From any thread. Throws MisuseError for an empty function.
  void Post(std::function<void()> work);

  // Runs, in posting order, everything posted before the call; work posted meanwhile
  // waits for the next drain. A task that throws is logged and the rest still run.
  // The first drain binds the dispatcher to its thread: draining from another thread,
  // or from inside a task, throws MisuseError. Answers how many tasks ran.
  // Allocates nothing once its queues have grown to the usual load.
  size_t Drain();

 private:
  std::mutex _mutex;
  std::vector<std::function<void()>> _pending;  // guarded by _mutex
  std::vector<std::function<void()>> _running;  // drain thread only
  std::thread::id _owner;                       // guarded by _mutex
  bool _draining = false;                       // drain thread only
};

}  // namespace platform
