/*
 * Turns the description of one ad into three revenue reports and sends them in order. Reports only
 * builds the list and touches no SDK, so its result can be inspected without sending anything.
 * Deliver then picks the SDK from each report's service field.
 */
#include "framework/services/ads/AdRevenueEventsService.h"

#include "framework/server/JsonSystem.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/sdk/appanalytics/AppAnalyticsSdk.h"
#include "platform/sdk/attribution/AttributionSdk.h"

namespace framework {

std::shared_ptr<AdRevenueEventsService> AdRevenueEventsService::Create(platform::di::Container& container) {
  auto service = std::make_shared<AdRevenueEventsService>();
  service->_json = container.TryResolve<IJsonSystem>();
  return service;
}

std::vector<AdRevenueReport> AdRevenueEventsService::Reports(const AdInfo& info) {
  if (info.IgnoreForAnalytics) return {};
  // One text serves both analytics reports, so their "value" parameters cannot differ; the
  // attribution SDK gets the number itself.
  const std::string revenue = RevenueText(info.Revenue);
  // The first two entries keep the default AppAnalytics service, and all three keep the default
  // USD currency.
  std::vector<AdRevenueReport> reports(3);
  reports[0].name = "ad_watch";
  reports[0].revenue = info.Revenue;
  reports[0].parameters = {
      {"currency", "USD"}, {"value", revenue}, {"source", info.RevenuePrecision}, {"aclid", info.NetworkName}};
  reports[1].name = "ad_impression";
  reports[1].revenue = info.Revenue;
  reports[1].parameters = {{"ad_platform", info.AdProviderId}, {"ad_source", info.NetworkName},
                           {"ad_unit_name", info.AdUnitIdentifier}, {"ad_format", info.AdFormat},
                           {"currency", "USD"}, {"value", revenue}};
  AdRevenueReport& attribution = reports[2];
  attribution.service = AdRevenueReport::Service::Attribution;
  attribution.name = info.NetworkName;
  attribution.revenue = info.Revenue;
  // An ad from AD_PROVIDER_ID is reported with network type 3, one from any other provider with
  // 12.
  attribution.mediationNetwork = info.AdProviderId == AdInfo::AD_PROVIDER_ID ? AdRevenueReport::APPLOVIN_MAX_MEDIATION
                                                                               : AdRevenueReport::CUSTOM_MEDIATION;
  // The country is fixed whatever the player's.
  attribution.parameters = {
      {"country", "US"}, {"ad_unit", info.AdUnitIdentifier}, {"ad_type", info.AdFormat}, {"placement", info.Placement}};
  return reports;
}

void AdRevenueEventsService::LogRevenueEvents(const AdInfo& info) {
  for (const AdRevenueReport& report : Reports(info)) {
    if (report.service == AdRevenueReport::Service::Attribution)
      platform::Log::Info("#Video# Sending logAdRevenue event to Appsflyer");
    else platform::Log::Info("#Video# Sending " + report.name + " event to firebase");
    Deliver(report);
  }
}

void AdRevenueEventsService::Deliver(const AdRevenueReport& report) {
  if (report.service == AdRevenueReport::Service::Attribution) {
    platform::sdk::AttributionSdk::Shared().LogAdRevenue(report.name, report.mediationNetwork, report.currency,
                                                         report.revenue, report.parameters);
    return;
  }
  // An event refused with SdkError is only logged, so the loop in LogRevenueEvents goes on: if
  // "ad_watch" fails, "ad_impression" and the attribution report are still sent.
  try {
    platform::sdk::AppAnalyticsSdk::Shared().LogEvent(report.name, report.parameters);
  } catch (const platform::sdk::SdkError& e) {
    platform::Log::Warning("#Video# " + report.name + " not taken by firebase: " + e.what());
  }
}

}  // namespace framework
