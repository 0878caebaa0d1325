/*
 * Stores the outcome of a camera move once and passes it to each continuation, whether added
 * before or after completion.
 */
#include "modules/guidance/camera/CameraMoveOperation.h"

namespace modules::guidance {

void CameraMoveOperation::Then(std::function<void(bool arrived)> continuation) {
  if (!continuation) return;
  if (_done) continuation(_result);
  else _continuations.push_back(std::move(continuation));
}

void CameraMoveOperation::Complete(bool arrived) {
  if (_done) return;
  _done = true;
  _result = arrived;
  // Moved out first, so continuations can call back into this operation without changing the list
  // being walked.
  std::vector<std::function<void(bool)>> continuations = std::move(_continuations);
  _continuations.clear();
  for (auto& c : continuations) c(arrived);
}

}  // namespace modules::guidance
