/*
 * Translates game events into calls on the shared app analytics SDK. Initialize settles consent
 * where the region asks for it and then opens the gate that SendEvent checks, so events offered
 * earlier are refused with false. SendEvent tries the record types in turn: business, video and
 * tutorial events become a bare event name sent through Guarded, while the two ad-revenue records
 * pass their own name and a parameter list straight to the SDK. Item ids are cleaned by
 * GameAnalyticsProvider, so both adapters write them alike.
 */
#include "framework/services/analytics/FirebaseAnalyticsProvider.h"

#include <exception>

#include "framework/kernel/logging/Debug.h"
#include "framework/services/analytics/AnalyticsConsentRegionCheck.h"
#include "framework/services/analytics/GameAnalyticsProvider.h"
#include "platform/core/Log.h"
#include "platform/sdk/appanalytics/AppAnalyticsSdk.h"
#include "platform/sdk/consent/ConsentSdk.h"
#include "platform/serial/EnumNames.h"
#include "platform/text/Culture.h"

namespace framework {

using platform::sdk::AppAnalyticsSdk;

void FirebaseAnalyticsProvider::Initialize(const std::string& country, const std::string& continent) {
  platform::Log::Info("#Firebase# Initializing analytics");
  // Outside the consent region no consent call is made, and the SDK keeps whatever setting it
  // already had.
  if (AnalyticsConsentRegionCheck::CountryRequireConsent(country, continent)) {
    const bool granted =
        platform::sdk::ConsentSdk::Shared().GetConsentStatus() == platform::sdk::ConsentSdk::ConsentStatus::Obtained;
    // Any status other than Obtained counts as denied, and the one answer is applied to all four
    // storage and ad purposes.
    const auto status = granted ? AppAnalyticsSdk::ConsentStatus::Granted : AppAnalyticsSdk::ConsentStatus::Denied;
    AppAnalyticsSdk::Shared().SetConsent({{AppAnalyticsSdk::ConsentType::AnalyticsStorage, status},
                                          {AppAnalyticsSdk::ConsentType::AdStorage, status},
                                          {AppAnalyticsSdk::ConsentType::AdUserData, status},
                                          {AppAnalyticsSdk::ConsentType::AdPersonalization, status}});
    platform::Log::Info(std::string("#Firebase# Consent status set to ") + (granted ? "Granted" : "Denied"));
  }
  // Set last and on both paths, because SendEvent refuses everything until this is true.
  _initialized = true;
}

void FirebaseAnalyticsProvider::SetUserId(const std::string& userId) {
  AppAnalyticsSdk::Shared().SetCrashlyticsCustomKey(USER_ID_KEY, userId);
}

// Turns a std::exception thrown by the SDK into a log line and false, so a failed report does not
// unwind into the code that sent it.
bool FirebaseAnalyticsProvider::Guarded(const std::string& name) {
  try {
    AppAnalyticsSdk::Shared().LogEvent(name);
  } catch (const std::exception& failure) {
    Debug::Log("ERROR Firebase sending event " + name + ": " + failure.what());
    return false;
  }
  return true;
}

bool FirebaseAnalyticsProvider::SendEvent(std::shared_ptr<const IEvent> event) {
  if (!_initialized) return false;
  // A null event counts as handled, though before Initialize the check above has already answered
  // false for it.
  if (!event) return true;
  using Action = VideoAdEvent::VIDEO_AD_EVENT_ACTION;
  if (const auto* business = dynamic_cast<const BusinessEvent*>(event.get()))
    return Guarded("BUSSINESS_" + business->ItemType + "_" + GameAnalyticsProvider::CleanItemId(business->ItemId));
  if (const auto* video = dynamic_cast<const VideoAdEvent*>(event.get())) {
    if (video->action == Action::Printed) return Guarded("AD_IMPRESSION");
    const std::string_view* action = platform::serial::EnumToName(video->action);
    // An action missing from the name table adds no text, which leaves "V_" followed directly by
    // the next separator.
    std::string name = "V_" + (action ? std::string(*action) : std::string());
    if (video->action == Action::Saw) name += "_" + video->adProvider;
    // These three actions carry "Stat" in place of the zone. With action text "Saw", provider "P",
    // zone "Shop" and name "Coins" the result is "V_Saw_P_Shop_Coins"; with "Available" it is
    // "V_Available_Stat_Coins".
    const bool statistics =
        video->action == Action::Available || video->action == Action::NoVideos || video->action == Action::MaxVideos;
    name += "_" + (statistics ? std::string("Stat") : video->zone) + "_" + video->Name;
    return Guarded(name);
  }
  if (dynamic_cast<const TutorialCompletionEvent*>(event.get())) return Guarded("TUTORIAL_COMPLETE");
  if (const auto* watch = dynamic_cast<const AdWatchEvent*>(event.get())) {
    AppAnalyticsSdk::Shared().LogEvent(watch->Name, {{"currency", watch->Currency},
                                                     {"value", platform::Invariant::Format(watch->Value)},
                                                     {"source", watch->Precision},
                                                     {"aclid", watch->AdNetwork},
                                                     {"location", watch->Country},
                                                     {"item_id", watch->IDFA}});
    return true;
  }
  if (const auto* impression = dynamic_cast<const AdImpressionEvent*>(event.get())) {
    AppAnalyticsSdk::Shared().LogEvent(impression->Name, {{"ad_platform", impression->AdPlatform},
                                                          {"ad_source", impression->AdSource},
                                                          {"ad_unit_name", impression->AdUnit},
                                                          {"ad_format", impression->AdFormat},
                                                          {"currency", impression->Currency},
                                                          {"value", platform::Invariant::Format(impression->Value)}});
    return true;
  }
  // Record types not matched above are accepted without being sent, so true does not prove that
  // something was logged.
  return true;
}

}  // namespace framework
