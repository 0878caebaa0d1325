/*
 * Turns purchases and app events into call records, but only when the script answers: Take puts
 * the recording itself into the answer branch, so a lost event leaves no record. Init and
 * ActivateApp are recorded at once, whatever the script holds.
 */
#include "platform/sdk/socialevents/SocialEventsSdk.h"

#include "platform/text/Culture.h"

namespace platform::sdk {

SocialEventsSdk& SocialEventsSdk::Shared() {
  static SocialEventsSdk sdk;
  return sdk;
}

void SocialEventsSdk::Init(std::function<void()> onInitComplete) {
  calls.Record("Init");
  initialization.Play({.answer = [this, onInitComplete = std::move(onInitComplete)] {
    // Set before the completion runs, so the completion already finds the SDK initialized.
    _initialized = true;
    if (onInitComplete) onInitComplete();
  }});
}

void SocialEventsSdk::ActivateApp() { calls.Record("ActivateApp"); }

void SocialEventsSdk::Take(std::string operation, SdkCall::Fields fields) {
  // Mutable, so that the closure can move its own name and fields into the record.
  behaviour.Play({.answer = [this, operation = std::move(operation), fields = std::move(fields)]() mutable {
    calls.Record(std::move(operation), std::move(fields));
  }});
}

void SocialEventsSdk::LogPurchase(double amount, const std::string& currency, const SdkCall::Fields& parameters) {
  SdkCall::Fields fields{{"amount", Invariant::Format(amount)}, {"currency", currency}};
  // Appended after the fixed fields, so a parameter named "amount" stands beside the built-in one
  // and does not replace it.
  fields.insert(fields.end(), parameters.begin(), parameters.end());
  Take("LogPurchase", std::move(fields));
}

void SocialEventsSdk::LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                                  const SdkCall::Fields& parameters) {
  SdkCall::Fields fields{{"name", name}};
  // An absent value leaves the field out, while a value of 0 is recorded.
  if (valueToSum) fields.emplace_back("valueToSum", Invariant::Format(*valueToSum));
  fields.insert(fields.end(), parameters.begin(), parameters.end());
  Take("LogAppEvent", std::move(fields));
}

void SocialEventsSdk::Reset() {
  _initialized = false;
  calls.Clear();
  initialization.Reset();
  initialization.SetDefault(Behaviour::Answer());
  behaviour.Reset();
  behaviour.SetDefault(Behaviour::Answer());
}

}  // namespace platform::sdk
