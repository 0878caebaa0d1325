/*
 * Sends a milestone's name to the app analytics, social events and attribution services in that
 * order, going on to the second and third when the first throws an SdkError.
 */
#include "framework/services/ads/SdkAdMilestoneReporter.h"

#include "platform/core/Log.h"
#include "platform/sdk/appanalytics/AppAnalyticsSdk.h"
#include "platform/sdk/attribution/AttributionSdk.h"
#include "platform/sdk/socialevents/SocialEventsSdk.h"

namespace framework {

void SdkAdMilestoneReporter::ReportMilestone(const std::string& eventName) {
  try {
    platform::sdk::AppAnalyticsSdk::Shared().LogEvent(eventName);
  } catch (const platform::sdk::SdkError& e) {
    // One service refusing the event does not keep it from the others.
    platform::Log::Warning("#Video# " + eventName + " not taken by firebase: " + e.what());
  }
  // Sent without a value or parameters, so the name has to say everything.
  platform::sdk::SocialEventsSdk::Shared().LogAppEvent(eventName, std::nullopt, {});
  platform::sdk::AttributionSdk::Shared().SendEvent(eventName, {});
}

}  // namespace framework
