#pragma once
// The log adapter: a device-log line on the consent region at start, and one facade line
// for each design, resource, error, business and video-ad event handed to it directly
// (the controller never sends it events).
#include <memory>
#include <string>

#include "framework/kernel/data/IAnalyticsProvider.h"

namespace framework {

class EditorAnalyticsProvider : public IAnalyticsProvider {
 public:
  void Initialize(const std::string& country, const std::string& continent) override;
  void SetUserId(const std::string&) override {}
  void Resume() override {}
  bool SendEvent(std::shared_ptr<const IEvent> event) override;
  bool SendEventToAppsflyer(std::shared_ptr<const IEvent>) override;

  // The facade line of an event; empty for a kind it does not describe.
  static std::string Line(const IEvent& event);
};

}  // namespace framework
