#pragma once
// Stand-in of the app analytics SDK with its crash reporter: named events with
// parameters, the consent settings, the crash reports' custom keys. It records every
// call (service "app analytics"). Events play its behaviour: Answer takes the event, Late
// takes it N frames later, Never loses it; Fail and Refuse throw SdkError from LogEvent,
// as the SDK's call fails. Main thread only.
#include <map>
#include <string>

#include "platform/sdk/ScriptedBehaviour.h"
#include "platform/sdk/SdkCallLog.h"

namespace platform::sdk {

class AppAnalyticsSdk {
 public:
  enum class ConsentType { AnalyticsStorage, AdStorage, AdUserData, AdPersonalization };
  enum class ConsentStatus { Granted, Denied };

  static AppAnalyticsSdk& Shared();

  // Parameter values are texts as the SDK would show them (numbers written invariantly).
  void LogEvent(const std::string& name, const SdkCall::Fields& parameters = {});
  // In the order given.
  void SetConsent(const std::vector<std::pair<ConsentType, ConsentStatus>>& consent);
  const std::map<ConsentType, ConsentStatus>& Consent() const { return _consent; }
  void SetCrashlyticsCustomKey(const std::string& key, const std::string& value);
  // The crash reporter's custom keys as last set.
  const std::map<std::string, std::string>& CustomKeys() const { return _customKeys; }
  // Recorded only.
  void SetAnalyticsCollectionEnabled(bool enabled);
  void SetUserProperty(const std::string& name, const std::string& value);
  void SetUserId(const std::string& id);

  ScriptedBehaviour behaviour;
  SdkCallLog calls{"app analytics"};

  void Reset();

 private:
  std::map<ConsentType, ConsentStatus> _consent;
  std::map<std::string, std::string> _customKeys;
};

}  // namespace platform::sdk
