/*
 * Passes a sent event name to the listeners and remembers it for later queries.
 */
#include "modules/guidance/commands/TxtEventService.h"

namespace modules::guidance {

platform::Connection TxtEventService::AddListener(ITxtEventReceiver* receiver) { return _listeners.Add(receiver); }

void TxtEventService::SendEvent(const std::string& eventName) {
  // Stored before the listeners run, so one that asks HasBeenFired from OnEvent already finds the
  // name.
  _history.insert(eventName);
  _listeners.ForEach([&eventName](ITxtEventReceiver* receiver) { receiver->OnEvent(eventName); });
}

bool TxtEventService::HasBeenFired(const std::string& eventName) const { return _history.contains(eventName); }

}  // namespace modules::guidance
