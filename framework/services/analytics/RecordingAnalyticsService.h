#pragma once
// The local analytics service: keeps every event it is sent, in order, with the location
// it was started with, so tools can print them and tests can read them. It sends nothing
// anywhere.
#include <memory>
#include <string>
#include <vector>

#include "framework/services/analytics/IAnalyticsProvider.h"

namespace framework {

class RecordingAnalyticsService : public IAnalyticsService {
 public:
  void Initialize(const std::string& country, const std::string& continent) override;
  void Resume() override { ++_resumes; }
  void SendEvent(const std::shared_ptr<const IEvent>& event) override { _events.push_back(event); }
  void SetUserId(const std::string& userId) override { _userId = userId; }
  void SendAttributionEvent(const std::shared_ptr<const IEvent>& event) override {
    _attributionEvents.push_back(event);
  }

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
  // What the attribution service alone was sent, in order.
  const std::vector<std::shared_ptr<const IEvent>>& AttributionEvents() const { return _attributionEvents; }
  void Clear() {
    _events.clear();
    _attributionEvents.clear();
  }
  const std::string& UserId() const { return _userId; }

  bool Initialized() const { return _initializations > 0; }
  int Initializations() const { return _initializations; }
  const std::string& Country() const { return _country; }
  const std::string& Continent() const { return _continent; }
  int Resumes() const { return _resumes; }

 private:
  std::vector<std::shared_ptr<const IEvent>> _events;
  std::vector<std::shared_ptr<const IEvent>> _attributionEvents;
  std::string _userId;
  std::string _country;
  std::string _continent;
  int _initializations = 0;
  int _resumes = 0;
};

}  // namespace framework
