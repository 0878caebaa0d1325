#pragma once
// Stand-in of the game analytics service's SDK. It records every event it receives (the
// call log, service "game analytics"). Its behaviour decides each event's fate: Answer
// takes it, Late takes it N frames later, Fail, Refuse and Never lose it (counted as
// lost). Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/ScriptedBehaviour.h"
#include "platform/sdk/SdkCallLog.h"

namespace platform::sdk {

class GameAnalyticsSdk {
 public:
  enum class ResourceFlowType { Source, Sink };
  enum class ErrorSeverity { Debug, Info, Warning, Error, Critical };
  enum class AdAction { Show, RewardReceived };
  enum class AdType { RewardedVideo, Interstitial };

  static GameAnalyticsSdk& Shared();

  void Initialize();
  bool IsInitialized() const { return _initialized; }
  // The SDK settings' list of resource currencies, which the game may repair at start.
  std::vector<std::string> resourceCurrencies;

  void NewDesignEvent(const std::string& eventId, std::optional<float> value);
  void NewBusinessEventGooglePlay(const std::string& currency, int amount, const std::string& itemType,
                                  const std::string& itemId, const std::string& cartType);
  void NewResourceEvent(ResourceFlowType flow, const std::string& currency, float amount, const std::string& itemType,
                        const std::string& itemId);
  void NewErrorEvent(ErrorSeverity severity, const std::string& message);
  void NewAdEvent(AdAction action, AdType adType, const std::string& sdkName, const std::string& placement);

  ScriptedBehaviour behaviour;
  SdkCallLog calls{"game analytics"};
  int Lost() const { return _lost; }

  // Not initialized, no currencies, an empty log and script answering every event.
  void Reset();

 private:
  void Take(std::string operation, SdkCall::Fields fields);

  bool _initialized = false;
  int _lost = 0;
};

}  // namespace platform::sdk
