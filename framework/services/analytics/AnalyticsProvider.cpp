/*
 * Passes each analytics call to a list of services fixed at construction. The two event methods
 * check Enabled first, while set-up, resume and user id calls skip that check, so services are
 * ready even when events are being dropped.
 */
#include "framework/services/analytics/AnalyticsProvider.h"

#include "platform/di/Container.h"
#include "platform/sdk/attribution/AttributionSdk.h"

namespace framework {

AnalyticsProvider::AnalyticsProvider(std::shared_ptr<const AnalyticsSettings> settings,
                                     std::vector<std::shared_ptr<IAnalyticsService>> services)
    : _settings(std::move(settings)), _services(std::move(services)) {}

std::shared_ptr<AnalyticsProvider> AnalyticsProvider::Create(platform::di::Container& container) {
  // The settings may come back null, which Enabled treats as off.
  return std::make_shared<AnalyticsProvider>(container.TryResolve<AnalyticsSettings>(),
                                             container.ResolveAll<IAnalyticsService>());
}

bool AnalyticsProvider::SendEvent(std::shared_ptr<const IEvent> event) {
  // False means the event was null or analytics are off. True means only that it was handed on:
  // the services' own answers are ignored, and an empty list also gives true.
  if (!event || !Enabled()) return false;
  for (const auto& service : _services) service->SendEvent(event);
  return true;
}

void AnalyticsProvider::Initialize(const std::string& country, const std::string& continent) {
  for (const auto& service : _services) service->Initialize(country, continent);
}

void AnalyticsProvider::Resume() {
  for (const auto& service : _services) service->Resume();
}

void AnalyticsProvider::SetUserId(const std::string& userId) {
  for (const auto& service : _services) service->SetUserId(userId);
}

bool AnalyticsProvider::SendEventToAppsflyer(std::shared_ptr<const IEvent> event) {
  // A dropped event still answers true here, unlike in SendEvent.
  if (event && Enabled())
    for (const auto& service : _services) service->SendAttributionEvent(event);
  return true;
}

std::string AnalyticsProvider::GetAppsFlyerId() { return platform::sdk::AttributionSdk::Shared().GetDeviceId(); }

}  // namespace framework
