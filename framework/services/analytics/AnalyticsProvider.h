#pragma once
// The analytics facade: forwards every call to each analytics service bound in the
// container, in binding order. Events are dropped while the settings switch analytics off
// (development builds without the switch, or no settings bound); Initialize, Resume and
// the user id always reach the services. The attribution device id is the attribution
// SDK's.
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/data/AnalyticsEvents.h"
#include "framework/services/analytics/IAnalyticsProvider.h"

namespace platform::di {
class Container;
}

namespace framework {

class AnalyticsProvider : public IAnalyticsProvider, public IAnalyticsAppsFlyerInfo {
 public:
  using Interfaces = std::tuple<IAnalyticsProvider, IAnalyticsAppsFlyerInfo>;

  AnalyticsProvider(std::shared_ptr<const AnalyticsSettings> settings,
                    std::vector<std::shared_ptr<IAnalyticsService>> services);
  // The settings and every IAnalyticsService of the container.
  static std::shared_ptr<AnalyticsProvider> Create(platform::di::Container& container);

  bool SendEvent(std::shared_ptr<const IEvent> event) override;
  void Initialize(const std::string& country, const std::string& continent) override;
  void Resume() override;
  void SetUserId(const std::string& userId) override;
  bool SendEventToAppsflyer(std::shared_ptr<const IEvent> event) override;
  std::string GetAppsFlyerId() override;

  bool Enabled() const { return _settings && _settings->areAnalyticsEnabled(); }

 private:
  std::shared_ptr<const AnalyticsSettings> _settings;
  std::vector<std::shared_ptr<IAnalyticsService>> _services;
};

}  // namespace framework
