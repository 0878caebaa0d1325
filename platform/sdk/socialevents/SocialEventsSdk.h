#pragma once
// Stand-in of the social network's app-events SDK: initialization with a completion,
// app activation, purchases and named app events. It records every call (service "social
// events"). `initialization` decides how Init answers (Answer at once, Late N frames
// later, Fail and Refuse leave it uninitialized, Never never completes); `behaviour` each
// event's fate (Answer and Late take it, the others lose it). Main thread only.
#include <functional>
#include <optional>
#include <string>

#include "platform/sdk/ScriptedBehaviour.h"
#include "platform/sdk/SdkCallLog.h"

namespace platform::sdk {

class SocialEventsSdk {
 public:
  static SocialEventsSdk& Shared();

  bool IsInitialized() const { return _initialized; }
  void Init(std::function<void()> onInitComplete);
  void ActivateApp();
  void LogPurchase(double amount, const std::string& currency, const SdkCall::Fields& parameters);
  void LogAppEvent(const std::string& name, std::optional<double> valueToSum, const SdkCall::Fields& parameters);

  ScriptedBehaviour initialization;
  ScriptedBehaviour behaviour;
  SdkCallLog calls{"social events"};

  void Reset();

 private:
  void Take(std::string operation, SdkCall::Fields fields);

  bool _initialized = false;
};

}  // namespace platform::sdk
