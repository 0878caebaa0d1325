/*
 * Turns typed game-analytics events into records of named text fields. The event methods build
 * their fields and pass them to Take, which lets the scripted behaviour decide whether the event
 * reaches the log or counts as lost. Initialize skips the script and is recorded directly. Events
 * are taken whether or not it has been called.
 */
#include "platform/sdk/gameanalytics/GameAnalyticsSdk.h"

#include "platform/text/Culture.h"

namespace platform::sdk {

namespace {
const char* FlowName(GameAnalyticsSdk::ResourceFlowType flow) {
  // Whatever is not Source is written as Sink.
  return flow == GameAnalyticsSdk::ResourceFlowType::Source ? "Source" : "Sink";
}
const char* SeverityName(GameAnalyticsSdk::ErrorSeverity severity) {
  switch (severity) {
    case GameAnalyticsSdk::ErrorSeverity::Debug: return "Debug";
    case GameAnalyticsSdk::ErrorSeverity::Info: return "Info";
    case GameAnalyticsSdk::ErrorSeverity::Warning: return "Warning";
    case GameAnalyticsSdk::ErrorSeverity::Error: return "Error";
    case GameAnalyticsSdk::ErrorSeverity::Critical: return "Critical";
  }
  // Reached only by a value outside the listed severities, which is then recorded as an error.
  return "Error";
}
}  // namespace

GameAnalyticsSdk& GameAnalyticsSdk::Shared() {
  static GameAnalyticsSdk sdk;
  return sdk;
}

void GameAnalyticsSdk::Initialize() {
  _initialized = true;
  calls.Record("Initialize");
}

// The one way from an event to the log. Operation and fields are moved into the answer so that it
// owns them if it runs frames later. It is mutable because it moves them on into the record, which
// leaves them spent after one run. Fail and Refuse only raise the lost count: the caller gets no
// exception and the reason is dropped.
void GameAnalyticsSdk::Take(std::string operation, SdkCall::Fields fields) {
  behaviour.Play({.answer = [this, operation = std::move(operation), fields = std::move(fields)]() mutable {
                    calls.Record(std::move(operation), std::move(fields));
                  },
                  .fail = [this](const std::string&) { ++_lost; },
                  .refuse = [this](const std::string&) { ++_lost; }});
}

void GameAnalyticsSdk::NewDesignEvent(const std::string& eventId, std::optional<float> value) {
  SdkCall::Fields fields{{"id", eventId}};
  // An event without a value gets no value field at all, which keeps it distinct from one whose
  // value is 0.
  if (value) fields.emplace_back("value", Invariant::Format(*value));
  Take("DesignEvent", std::move(fields));
}

void GameAnalyticsSdk::NewBusinessEventGooglePlay(const std::string& currency, int amount, const std::string& itemType,
                                                  const std::string& itemId, const std::string& cartType) {
  Take("BusinessEvent", {{"currency", currency},
                         {"amount", Invariant::FormatInteger(amount)},
                         {"itemType", itemType},
                         {"itemId", itemId},
                         {"cartType", cartType}});
}

void GameAnalyticsSdk::NewResourceEvent(ResourceFlowType flow, const std::string& currency, float amount,
                                        const std::string& itemType, const std::string& itemId) {
  // The direction is carried by the flow field alone and the amount is written as given: spending
  // 50 passed as 50 is recorded as flow Sink with an amount of 50, not -50.
  Take("ResourceEvent", {{"flow", FlowName(flow)},
                         {"currency", currency},
                         {"amount", Invariant::Format(amount)},
                         {"itemType", itemType},
                         {"itemId", itemId}});
}

void GameAnalyticsSdk::NewErrorEvent(ErrorSeverity severity, const std::string& message) {
  Take("ErrorEvent", {{"severity", SeverityName(severity)}, {"message", message}});
}

void GameAnalyticsSdk::NewAdEvent(AdAction action, AdType adType, const std::string& sdkName,
                                  const std::string& placement) {
  // Both choices have two outcomes: an action other than Show is recorded as RewardReceived, and
  // an ad type other than RewardedVideo as Interstitial. A new enum value would need its own text
  // here.
  Take("AdEvent", {{"action", action == AdAction::Show ? "Show" : "RewardReceived"},
                   {"adType", adType == AdType::RewardedVideo ? "RewardedVideo" : "Interstitial"},
                   {"sdkName", sdkName},
                   {"placement", placement}});
}

void GameAnalyticsSdk::Reset() {
  _initialized = false;
  // The lost count is cleared along with the log, so both describe the same stretch of events.
  _lost = 0;
  resourceCurrencies.clear();
  calls.Clear();
  behaviour.Reset();
  behaviour.SetDefault(Behaviour::Answer());
}

}  // namespace platform::sdk
