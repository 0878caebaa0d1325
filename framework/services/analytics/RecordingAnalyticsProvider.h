#pragma once
// The local recording provider: the controller hands it every event it takes (switched on
// or off), so tools can print them and tests can read them. It sends nothing anywhere.
// Listeners hear each event as it comes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/data/IAnalyticsProvider.h"
#include "platform/core/ListenerList.h"

namespace framework {

class RecordingAnalyticsProvider : public IAnalyticsProvider {
 public:
  void Initialize(const std::string& country, const std::string& continent) override;
  void SetUserId(const std::string& userId) override { _userId = userId; }
  void SetCurrencyCode(const std::string& code) override { _currencyCode = code; }
  void Resume() override { ++_resumes; }
  // Keeps the event; true.
  bool SendEvent(std::shared_ptr<const IEvent> event) override;
  // Keeps the event as one for the attribution service alone; true.
  bool SendEventToAppsflyer(std::shared_ptr<const IEvent> event) override;

  const std::vector<std::shared_ptr<const IEvent>>& Events() const { return _events; }
  // The events of one record type, in order.
  template <class E>
  std::vector<std::shared_ptr<const E>> EventsOf() const {
    std::vector<std::shared_ptr<const E>> out;
    for (const auto& event : _events)
      if (auto typed = std::dynamic_pointer_cast<const E>(event)) out.push_back(std::move(typed));
    return out;
  }
  // One DescribeEvent line per event.
  std::vector<std::string> Lines() const;
  // What was handed for the attribution service alone, in order.
  const std::vector<std::shared_ptr<const IEvent>>& AttributionEvents() const { return _attributionEvents; }
  void Clear() {
    _events.clear();
    _attributionEvents.clear();
  }
  const std::string& UserId() const { return _userId; }
  const std::string& CurrencyCode() const { return _currencyCode; }

  bool Initialized() const { return _initializations > 0; }
  int Initializations() const { return _initializations; }
  const std::string& Country() const { return _country; }
  const std::string& Continent() const { return _continent; }
  int Resumes() const { return _resumes; }

  // Told each event as it is kept, and whether it was for the attribution service alone.
  platform::Connection OnEvent(std::function<void(const IEvent& event, bool attributionOnly)> listener) {
    return _listeners.Add(std::move(listener));
  }

 private:
  std::vector<std::shared_ptr<const IEvent>> _events;
  std::vector<std::shared_ptr<const IEvent>> _attributionEvents;
  platform::ListenerList<const IEvent&, bool> _listeners;
  std::string _userId;
  std::string _currencyCode;
  std::string _country;
  std::string _continent;
  int _initializations = 0;
  int _resumes = 0;
};

}  // namespace framework
