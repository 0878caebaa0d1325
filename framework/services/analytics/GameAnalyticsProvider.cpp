/*
 * Maps event records onto the game analytics SDK's own calls and reshapes names, prices and
 * messages on the way. Initialize starts the SDK and rewrites its currency list with
 * CleanCurrency; SendEvent runs resource types through the same function, so both sides agree on a
 * currency's name. SendEvent picks the first matching record type and hands video events to
 * SendVideo, which may send several SDK events for one record.
 */
#include "framework/services/analytics/GameAnalyticsProvider.h"

#include <cmath>

#include "framework/kernel/logging/Debug.h"
#include "platform/core/Errors.h"
#include "platform/di/Container.h"
#include "platform/sdk/gameanalytics/GameAnalyticsSdk.h"
#include "platform/serial/EnumNames.h"

namespace framework {

using platform::sdk::GameAnalyticsSdk;

// Settings that cannot be resolved arrive as null, which Enabled reads as switched off.
std::shared_ptr<GameAnalyticsProvider> GameAnalyticsProvider::Create(platform::di::Container& container) {
  return std::make_shared<GameAnalyticsProvider>(container.TryResolve<AnalyticsSettings>());
}

bool GameAnalyticsProvider::IsValidCurrency(std::string_view id) {
  if (id.empty()) return false;
  for (char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

// "Gold_2" becomes "Gold"; a name without letters becomes empty.
std::string GameAnalyticsProvider::CleanCurrency(std::string_view id) {
  std::string out;
  for (char c : id)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) out += c;
  return out;
}

// "Salt & Pepper" becomes "SaltAndPepper". Other characters are kept, and
// FirebaseAnalyticsProvider relies on the same spelling.
std::string GameAnalyticsProvider::CleanItemId(std::string_view id) {
  std::string out;
  for (char c : id) {
    if (c == ' ') continue;
    if (c == '&') out += "And";
    else out += c;
  }
  return out;
}

// Rounding matters because a float price can lie just below its decimal value: 4.99f times 100 is
// about 498.99998, which truncation would turn into 498 instead of 499.
int GameAnalyticsProvider::PriceInCents(float price) {
  return static_cast<int>(std::lround(static_cast<double>(price) * 100.0));
}

std::string GameAnalyticsProvider::ShortenErrorMessage(const std::string& message, bool& shortened) {
  size_t codePoints = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte character
  // counts once.
  for (unsigned char c : message) codePoints += (c & 0xC0) != 0x80;
  // Written on both paths. A message of 8192 code points passes whole, while one of 8193 is cut to
  // 8191.
  shortened = codePoints > static_cast<size_t>(MAX_ERROR_MESSAGE_LENGTH);
  if (!shortened) return message;
  return Debug::Chop(message, MAX_ERROR_MESSAGE_LENGTH - 1)[0];
}

void GameAnalyticsProvider::Initialize(const std::string&, const std::string&) {
  GameAnalyticsSdk& sdk = GameAnalyticsSdk::Shared();
  sdk.Initialize();
  // Taken by reference so that the repair lands in the SDK's own list, which is read only after
  // the SDK has been initialized.
  for (std::string& currency : sdk.resourceCurrencies) {
    if (IsValidCurrency(currency)) continue;
    Debug::Log("Resource " + currency + " has no valid format for GA. Generating a valid name.");
    currency = CleanCurrency(currency);
  }
}

namespace {

GameAnalyticsSdk::ErrorSeverity Severity(ErrorEvent::ESeverity severity) {
  switch (severity) {
    case ErrorEvent::ESeverity::Info: return GameAnalyticsSdk::ErrorSeverity::Info;
    case ErrorEvent::ESeverity::Warning: return GameAnalyticsSdk::ErrorSeverity::Warning;
    case ErrorEvent::ESeverity::Error: return GameAnalyticsSdk::ErrorSeverity::Error;
    case ErrorEvent::ESeverity::Critical: return GameAnalyticsSdk::ErrorSeverity::Critical;
    case ErrorEvent::ESeverity::Debug: return GameAnalyticsSdk::ErrorSeverity::Debug;
  }
  // Reached only by a value outside the named severities, which is then reported as an error.
  return GameAnalyticsSdk::ErrorSeverity::Error;
}

// Builds a colon-separated design id: action "Saw", provider "P", zone "Shop" and name "Coins"
// give "Saw:P:Shop:Coins", while "Available" gives "Available:Statistics:Coins". Each action sends
// this design event.
void SendVideo(GameAnalyticsSdk& sdk, const VideoAdEvent& video) {
  using Action = VideoAdEvent::VIDEO_AD_EVENT_ACTION;
  const std::string_view* name = platform::serial::EnumToName(video.action);
  std::string id = name ? std::string(*name) : std::string();
  switch (video.action) {
    case Action::Saw: id += ":" + video.adProvider + ":" + video.zone; break;
    case Action::Available:
    case Action::NoVideos:
    case Action::MaxVideos: id += ":Statistics"; break;
    default: id += ":" + video.zone; break;
  }
  id += ":" + video.Name;
  sdk.NewDesignEvent(id, std::nullopt);
  // Only Saw and Cancelled go on to ad events. Both report a Show, and Saw adds a RewardReceived
  // whatever the ad type.
  if (video.action != Action::Cancelled && video.action != Action::Saw) return;
  const auto adType = video.adType == VideoAdEvent::VIDEO_AD_TYPE::Rewarded ? GameAnalyticsSdk::AdType::RewardedVideo
                                                                            : GameAnalyticsSdk::AdType::Interstitial;
  sdk.NewAdEvent(GameAnalyticsSdk::AdAction::Show, adType, video.adProvider, video.zone);
  if (video.action == Action::Saw)
    sdk.NewAdEvent(GameAnalyticsSdk::AdAction::RewardReceived, adType, video.adProvider, video.zone);
}

}  // namespace

bool GameAnalyticsProvider::SendEvent(std::shared_ptr<const IEvent> event) {
  // Missing settings, disabled analytics and a null event all count as handled, so the caller sees
  // no failure.
  if (!Enabled() || !event) return true;
  GameAnalyticsSdk& sdk = GameAnalyticsSdk::Shared();
  if (const auto* design = dynamic_cast<const DesignEvent*>(event.get())) {
    std::string id;
    // Each category is followed by a colon, so category "CPU" and name "64Bits" give "CPU:64Bits";
    // without categories the name stands alone.
    for (const std::string& category : design->Categories) id += category + ":";
    sdk.NewDesignEvent(id + design->Name, design->Value);
  } else if (const auto* business = dynamic_cast<const BusinessEvent*>(event.get())) {
    sdk.NewBusinessEventGooglePlay(business->Currency, PriceInCents(business->Price), business->ItemType,
                                   CleanItemId(business->ItemId), business->Screen);
  } else if (const auto* resource = dynamic_cast<const ResourceEvent*>(event.get())) {
    GameAnalyticsSdk::ResourceFlowType flow;
    switch (resource->OperationType) {
      case ResourceEvent::EType::Addition: flow = GameAnalyticsSdk::ResourceFlowType::Source; break;
      case ResourceEvent::EType::Substraction: flow = GameAnalyticsSdk::ResourceFlowType::Sink; break;
      default:
        // An operation type with no matching flow throws before anything is sent, rather than
        // being booked in the wrong direction.
        throw platform::MisuseError("No defined cast from ResourceEvent.EType " +
                                    std::to_string(static_cast<int32_t>(resource->OperationType)) +
                                    " to type GAResourceFlowType");
    }
    sdk.NewResourceEvent(flow, CleanCurrency(resource->ResourceType), resource->ResourceAmount, resource->ItemType,
                         resource->ItemId);
  } else if (const auto* error = dynamic_cast<const ErrorEvent*>(event.get())) {
    // Required by the signature; whether the message was cut is not reported further.
    bool shortened = false;
    sdk.NewErrorEvent(Severity(error->Severity), ShortenErrorMessage(error->Message, shortened));
  } else if (const auto* video = dynamic_cast<const VideoAdEvent*>(event.get())) {
    SendVideo(sdk, *video);
  }
  return true;
}

}  // namespace framework
