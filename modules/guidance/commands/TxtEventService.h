#pragma once
// The event hub of the text commands: listeners in order and the history of every name
// ever sent. Listeners only set flags that their routines read on their next step.
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "modules/guidance/commands/TxtCommandPorts.h"

namespace modules::guidance {

class TxtEventService : public ITxtEventService {
 public:
  using Interfaces = std::tuple<ITxtEventService>;

  void AddListener(ITxtEventReceiver* receiver) override;
  void RemoveListener(ITxtEventReceiver* receiver) override;
  void SendEvent(const std::string& eventName) override;
  bool HasBeenFired(const std::string& eventName) const override;
  size_t ListenerCount() const { return _listeners.size(); }

 private:
  std::vector<ITxtEventReceiver*> _listeners;
  std::unordered_set<std::string> _history;
};

}  // namespace modules::guidance
