/*
 * Carries work from any thread to a single one: posts append to a pending vector under the mutex,
 * and a drain swaps that vector out under the same mutex, then runs the tasks with it released, so
 * a task may post more.
 */
#include "platform/system/MainThreadDispatcher.h"

#include <exception>
#include <string>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"

namespace platform {

MainThreadDispatcher& MainThreadDispatcher::Instance() {
  static MainThreadDispatcher dispatcher;
  return dispatcher;
}

void MainThreadDispatcher::Post(std::function<void()> work) {
  if (!work) throw MisuseError("MainThreadDispatcher::Post: the work must not be empty");
  std::lock_guard lock(_mutex);
  _pending.push_back(std::move(work));
}

size_t MainThreadDispatcher::Drain() {
  {
    std::lock_guard lock(_mutex);
    auto self = std::this_thread::get_id();
    // A default-constructed id names no thread, so the first call claims ownership, even when
    // nothing is pending.
    if (_owner == std::thread::id()) _owner = self;
    if (_owner != self) throw MisuseError("MainThreadDispatcher::Drain: called from a thread other than the main one");
    if (_draining) throw MisuseError("MainThreadDispatcher::Drain: called from inside a drained task");
    if (_pending.empty()) return 0;
    // Swapping keeps both vectors' capacity, so steady state allocates nothing.
    _running.swap(_pending);
    // Set before the lock is released: a nested call then throws instead of swapping _running
    // while the loop below walks it.
    _draining = true;
  }
  for (auto& work : _running) {
    try {
      work();
    } catch (const std::exception& e) {
      Log::Error(std::string("MainThreadDispatcher: a posted task threw: ") + e.what());
    } catch (...) {
      Log::Error("MainThreadDispatcher: a posted task threw a non-standard exception");
    }
  }
  size_t ran = _running.size();
  _running.clear();
  std::lock_guard lock(_mutex);
  _draining = false;
  return ran;
}

}  // namespace platform
