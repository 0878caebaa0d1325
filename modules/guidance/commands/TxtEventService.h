#pragma once
// The event hub of the text commands: listeners in order and the history of every name
// ever sent. Listeners only set flags that their routines read on their next step.
#include <string>
#include <tuple>
#include <unordered_set>
#include "modules/guidance/commands/TxtCommandPorts.h"
#include "platform/core/ListenerList.h"

namespace modules::guidance {

class TxtEventService : public ITxtEventService {
 public:
  using Interfaces = std::tuple<ITxtEventService>;

  platform::Connection AddListener(ITxtEventReceiver* receiver) override;
  void SendEvent(const std::string& eventName) override;
  bool HasBeenFired(const std::string& eventName) const override;
  size_t ListenerCount() const { return _listeners.Count(); }

 private:
  platform::ConnectionList<ITxtEventReceiver*> _listeners;
  std::unordered_set<std::string> _history;
};

}  // namespace modules::guidance
