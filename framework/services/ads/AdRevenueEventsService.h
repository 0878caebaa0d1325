#pragma once
// The revenue of each shown ad, reported straight to the app analytics service ("ad_watch"
// and "ad_impression" with its standard parameter names) and to the attribution
// service's ad-revenue connector. Nothing for an ad the mediation service did not
// describe.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/services/ads/AdInfo.h"

namespace platform::di {
class Container;
}

namespace framework {

class IJsonSystem;

// One report as its service receives it; parameters in order.
struct AdRevenueReport {
  enum class Service { AppAnalytics, Attribution };
  // The attribution service's mediation network types.
  static constexpr int APPLOVIN_MAX_MEDIATION = 3;
  static constexpr int CUSTOM_MEDIATION = 12;

  Service service = Service::AppAnalytics;
  std::string name;  // "ad_watch", "ad_impression"; the attribution report: the monetization network
  double revenue = 0;
  int mediationNetwork = 0;  // attribution only
  std::string currency = "USD";
  std::vector<std::pair<std::string, std::string>> parameters;  // text values; "value" is the revenue
};

class AdRevenueEventsService {
 public:
  static std::shared_ptr<AdRevenueEventsService> Create(platform::di::Container& container);

  void LogRevenueEvents(const AdInfo& info);

  // The reports of one ad, in the order they go out; none when IgnoreForAnalytics.
  static std::vector<AdRevenueReport> Reports(const AdInfo& info);

 private:
  void Deliver(const AdRevenueReport& report);

  std::shared_ptr<IJsonSystem> _json;
};

}  // namespace framework
