#pragma once
// The social network's app-events adapter: activation at start and on resume, purchases,
// registration, tutorial, checkout, rating and achievement events. Refuses (false) design,
// resource and level-achieved events.
#include <memory>
#include <string>

#include "framework/kernel/data/IAnalyticsProvider.h"

namespace platform::di {
class Container;
}

namespace framework {

class FacebookAnalyticsProvider : public IAnalyticsProvider {
 public:
  explicit FacebookAnalyticsProvider(std::shared_ptr<const AnalyticsSettings> settings)
      : _settings(std::move(settings)) {}
  static std::shared_ptr<FacebookAnalyticsProvider> Create(platform::di::Container& container);

  void Initialize(const std::string& country, const std::string& continent) override;
  void SetUserId(const std::string&) override {}
  void Resume() override;
  bool SendEvent(std::shared_ptr<const IEvent> event) override;
  bool SendEventToAppsflyer(std::shared_ptr<const IEvent>) override { return false; }

 private:
  bool Enabled() const { return _settings && _settings->areAnalyticsEnabled(); }

  std::shared_ptr<const AnalyticsSettings> _settings;
};

}  // namespace framework
