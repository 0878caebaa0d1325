/*
 * Keeps waiting calls in one deque per queued priority, where a deque's index is its priority's
 * place in priorityOrder. AddRequest appends at the back, and GetNextCallToProcess takes from the
 * front of the first deque that holds anything, so normal calls wait as long as urgent ones
 * remain. Waiting copies the calls in that same order and removes nothing.
 */
#include "framework/server/engine/WebCallScheduler.h"

#include "platform/core/Errors.h"

namespace framework {

void WebCallDefaultScheduler::AddRequest(std::shared_ptr<CallBase> callToEnqueue) {
  if (!callToEnqueue) throw platform::MisuseError("WebCallDefaultScheduler: no call to queue");
  const CallBase::ePriority priority = callToEnqueue->priority();
  for (size_t i = 0; i < priorityOrder.size(); ++i) {
    if (priorityOrder[i] == priority) {
      queue[i].push_back(std::move(callToEnqueue));
      return;
    }
  }
  throw platform::MisuseError("WebCallDefaultScheduler: a PRIORITY_NOW call is sent at once, not queued");
}

std::shared_ptr<CallBase> WebCallDefaultScheduler::GetNextCallToProcess() {
  for (auto& waiting : queue) {
    if (waiting.empty()) continue;
    // Moved out first, because pop_front destroys the slot.
    std::shared_ptr<CallBase> next = std::move(waiting.front());
    waiting.pop_front();
    return next;
  }
  return nullptr;
}

void WebCallDefaultScheduler::Clear() {
  for (auto& waiting : queue) waiting.clear();
}

bool WebCallDefaultScheduler::IsEmpty() const {
  for (const auto& waiting : queue)
    if (!waiting.empty()) return false;
  return true;
}

std::deque<std::shared_ptr<CallBase>> WebCallDefaultScheduler::Waiting() const {
  std::deque<std::shared_ptr<CallBase>> all;
  for (const auto& waiting : queue) all.insert(all.end(), waiting.begin(), waiting.end());
  return all;
}

}  // namespace framework
