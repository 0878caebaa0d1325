/*
 * Records analytics calls and keeps the latest consent settings and custom keys for reading back.
 * Only LogEvent goes through the scripted behaviour; the other setters record at once whatever the
 * script says. Reset empties the kept state and the log, and makes Answer the default again.
 */
#include "platform/sdk/appanalytics/AppAnalyticsSdk.h"

namespace platform::sdk {

namespace {
const char* TypeName(AppAnalyticsSdk::ConsentType type) {
  switch (type) {
    case AppAnalyticsSdk::ConsentType::AnalyticsStorage: return "AnalyticsStorage";
    case AppAnalyticsSdk::ConsentType::AdStorage: return "AdStorage";
    case AppAnalyticsSdk::ConsentType::AdUserData: return "AdUserData";
    case AppAnalyticsSdk::ConsentType::AdPersonalization: return "AdPersonalization";
  }
  return "AnalyticsStorage";
}
}  // namespace

AppAnalyticsSdk& AppAnalyticsSdk::Shared() {
  static AppAnalyticsSdk sdk;
  return sdk;
}

void AppAnalyticsSdk::LogEvent(const std::string& name, const SdkCall::Fields& parameters) {
  SdkCall::Fields fields{{"name", name}};
  fields.insert(fields.end(), parameters.begin(), parameters.end());
  std::string failure;
  // The answer owns a copy of the fields because a late one runs after LogEvent has returned. The
  // two failure handlers write to a local by reference, so they must run before Play returns.
  behaviour.Play({.answer = [this, fields]() mutable { calls.Record("LogEvent", std::move(fields)); },
                  .fail = [&failure](const std::string& why) { failure = why; },
                  .refuse = [&failure](const std::string& why) { failure = why; }});
  if (!failure.empty()) throw SdkError(failure);
}

void AppAnalyticsSdk::SetConsent(const std::vector<std::pair<ConsentType, ConsentStatus>>& consent) {
  SdkCall::Fields fields;
  for (const auto& [type, status] : consent) {
    // If a type is given twice, the map keeps the last status while the recorded call shows both
    // in order.
    _consent[type] = status;
    fields.emplace_back(TypeName(type), status == ConsentStatus::Granted ? "Granted" : "Denied");
  }
  calls.Record("SetConsent", std::move(fields));
}

void AppAnalyticsSdk::SetCrashlyticsCustomKey(const std::string& key, const std::string& value) {
  _customKeys[key] = value;
  calls.Record("SetCustomKey", {{"key", key}, {"value", value}});
}

void AppAnalyticsSdk::SetAnalyticsCollectionEnabled(bool enabled) {
  calls.Record("SetAnalyticsCollectionEnabled", {{"enabled", enabled ? "true" : "false"}});
}

void AppAnalyticsSdk::SetUserProperty(const std::string& name, const std::string& value) {
  calls.Record("SetUserProperty", {{"name", name}, {"value", value}});
}

void AppAnalyticsSdk::SetUserId(const std::string& id) { calls.Record("SetUserId", {{"id", id}}); }

void AppAnalyticsSdk::Reset() {
  _consent.clear();
  _customKeys.clear();
  calls.Clear();
  behaviour.Reset();
  // The default is set after the script's Reset so that requests are answered without a test
  // scripting them.
  behaviour.SetDefault(Behaviour::Answer());
}

}  // namespace platform::sdk
