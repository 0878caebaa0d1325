#include "modules/guidance/commands/TxtEventService.h"

#include <algorithm>

namespace modules::guidance {

void TxtEventService::AddListener(ITxtEventReceiver* receiver) {
  if (receiver) _listeners.push_back(receiver);
}

void TxtEventService::RemoveListener(ITxtEventReceiver* receiver) {
  if (auto it = std::find(_listeners.begin(), _listeners.end(), receiver); it != _listeners.end()) _listeners.erase(it);
}

void TxtEventService::SendEvent(const std::string& eventName) {
  _history.insert(eventName);
  // A receiver may add or remove listeners while it is told; walk a copy.
  const std::vector<ITxtEventReceiver*> listeners = _listeners;
  for (ITxtEventReceiver* receiver : listeners)
    if (std::find(_listeners.begin(), _listeners.end(), receiver) != _listeners.end()) receiver->OnEvent(eventName);
}

bool TxtEventService::HasBeenFired(const std::string& eventName) const { return _history.contains(eventName); }

}  // namespace modules::guidance
