/*
 * Turns analytics events into readable log lines and reports at start whether the player's region
 * requires consent. SendEvent relies on Line for both the text and the decision: an empty line
 * means the kind is not described, and the event is then refused. Initialize only logs its finding
 * and keeps no state, so later events are unaffected by it.
 */
#include "framework/services/analytics/EditorAnalyticsProvider.h"

#include "framework/kernel/logging/Debug.h"
#include "framework/services/analytics/AnalyticsConsentRegionCheck.h"
#include "platform/core/Log.h"
#include "platform/serial/EnumNames.h"
#include "platform/text/Culture.h"

namespace framework {

namespace {
// An enum value without a registered name is shown as its number, so the line still identifies it.
template <class E>
std::string NameOf(E value) {
  const std::string_view* name = platform::serial::EnumToName(value);
  return name ? std::string(*name) : std::to_string(static_cast<int>(value));
}
}  // namespace

void EditorAnalyticsProvider::Initialize(const std::string& country, const std::string& continent) {
  if (AnalyticsConsentRegionCheck::CountryRequireConsent(country, continent))
    platform::Log::Info("#geoip# Detected required consent beacuse the player is in " + country + " (" + continent +
                        ")");
  else
    platform::Log::Info("#geoip# Player DO NOT require consent beacuse they are in " + country + " (" + continent +
                        ")");
}

std::string EditorAnalyticsProvider::Line(const IEvent& event) {
  using platform::Invariant;
  // Categories and name form a slash-separated path: categories "shop" and "gems" with name "open"
  // give "[Design -> shop/gems/open]", and no categories give "[Design -> open]". Parameters
  // follow, one per line, and the value comes last if it is set.
  if (const auto* design = dynamic_cast<const DesignEvent*>(&event)) {
    std::string line = "#Analytics# [Design -> ";
    if (!design->Categories.empty()) {
      for (size_t i = 0; i < design->Categories.size(); ++i) line += (i ? "/" : "") + design->Categories[i];
      line += "/";
    }
    line += design->Name + "]";
    for (const auto& [key, value] : design->Parameters) line += "\n" + key + ":" + value;
    if (design->Value) line += "\n" + Invariant::Format(*design->Value);
    return line;
  }
  // Only Addition gets a plus; every other operation type is shown with a minus. An addition whose
  // amount formats as 5 reads "+5".
  if (const auto* resource = dynamic_cast<const ResourceEvent*>(&event))
    return std::string("#Analytics# [Resource -> ") +
           (resource->OperationType == ResourceEvent::EType::Addition ? "+" : "-") +
           Invariant::Format(resource->ResourceAmount) + " " + resource->ResourceType + " in " + resource->ItemId +
           " (" + resource->ItemType + ")";
  if (const auto* error = dynamic_cast<const ErrorEvent*>(&event))
    return "#Analytics# [Error -> " + error->Name + ": " + error->Message;
  if (const auto* business = dynamic_cast<const BusinessEvent*>(&event))
    return "#Analytics# [Business -> Purchased " + business->ItemId + " (" + business->ItemType + ") for " +
           business->PriceString + " ";
  if (const auto* video = dynamic_cast<const VideoAdEvent*>(&event))
    return "#Analytics# [Video -> Video type " + NameOf(video->adType) + " Action '" + NameOf(video->action) +
           "' with context '" + video->zone + "' from provider '" + video->adProvider + "' ";
  return {};
}

bool EditorAnalyticsProvider::SendEvent(std::shared_ptr<const IEvent> event) {
  if (!event) return false;
  const std::string line = Line(*event);
  // Every described kind starts with a fixed prefix, so emptiness can only mean an unknown kind,
  // even when all the event's own fields are empty.
  if (line.empty()) return false;
  Debug::Log(line);
  return true;
}

// Logs the attempt but answers false, since nothing is sent from here.
bool EditorAnalyticsProvider::SendEventToAppsflyer(std::shared_ptr<const IEvent>) {
  platform::Log::Info("Sending event to appsflyer...");
  return false;
}

}  // namespace framework
