#pragma once
// The awaitable end of a camera move: done once the move arrived (true) or was replaced
// (false). Routines wait for it with WaitOperation; other code adds a continuation.
#include <functional>
#include <vector>

#include "platform/engine/Routine.h"

namespace modules::guidance {

class CameraMoveOperation : public platform::IAsyncOperation {
 public:
  bool IsDone() const override { return _done; }
  // Whether the move arrived; false until done.
  bool Result() const { return _result; }
  // Runs when done (at once when done already).
  void Then(std::function<void(bool arrived)> continuation);
  // Once; later calls change nothing.
  void Complete(bool arrived);

 private:
  bool _done = false;
  bool _result = false;
  std::vector<std::function<void(bool)>> _continuations;
};

}  // namespace modules::guidance
