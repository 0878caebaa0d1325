/*
 * Plays the attribution service with two independent scripts, one for asking the device id and one
 * for the conversion answer. InitSDK stores the callbacks and StartSDK copies them into the
 * handlers it plays, so InitSDK has to come first for its callbacks to hear that answer. The
 * remaining calls go straight to the log, some also keeping their value for the getters.
 */
#include "platform/sdk/attribution/AttributionSdk.h"

#include <charconv>
#include <chrono>
#include <cstdint>

#include "platform/crypto/Crypto.h"

namespace platform::sdk {

AttributionSdk& AttributionSdk::Shared() {
  static AttributionSdk sdk;
  return sdk;
}

const std::string& AttributionSdk::DeviceId() {
  if (_deviceId.empty()) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::string random = crypto::RandomBytes(8);
    uint64_t digits = 0;
    // Packs the eight random bytes into one 64-bit number, the first byte ending up highest.
    for (unsigned char byte : random) digits = digits << 8 | byte;
    // A 64-bit number can have 20 digits; the remainder by 10^19 has at most 19. That also keeps
    // the subtraction in the next step from going below zero.
    std::string tail = std::to_string(digits % 10000000000000000000ULL);
    // Pads with leading zeros to a fixed width: a remainder of 42 gets 17 zeros in front.
    tail.insert(0, 19 - tail.size(), '0');
    _deviceId = std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) + "-" + tail;
  }
  return _deviceId;
}

std::string AttributionSdk::GetDeviceId() {
  // A Late behaviour also gives an empty id, since this call returns its result directly. DeviceId
  // itself does not consult the script.
  return behaviour.Next().kind == Behaviour::Kind::Answer ? DeviceId() : std::string();
}

void AttributionSdk::InitSDK(const std::string& appKey, const std::string& appId, AttributionCallbacks callbacks) {
  _appKey = appKey;
  _callbacks = std::move(callbacks);
  _initialized = true;
  // The log shows only whether a key was given: "***" for one, empty text for none.
  calls.Record("InitSDK", {{"appId", appId}, {"appKey", appKey.empty() ? "" : "***"}});
}

void AttributionSdk::EnableTCFDataCollection(bool enabled) {
  calls.Record("EnableTCFDataCollection", {{"enabled", enabled ? "True" : "False"}});
}

void AttributionSdk::StartAdRevenue() { calls.Record("StartAdRevenue"); }

void AttributionSdk::StartSDK() {
  _started = true;
  calls.Record("StartSDK");
  // The callbacks as set now: a later InitSDK does not redirect an answer on its way.
  const AttributionCallbacks callbacks = _callbacks;
  // Serves both Fail and Refuse, so the game hears the same callback for either, with the reason
  // as its text.
  auto failed = [callbacks](const std::string& why) {
    if (callbacks.onConversionDataFail) callbacks.onConversionDataFail(why);
  };
  conversion.Play({.answer =
                       [callbacks] {
                         if (callbacks.onConversionDataSuccess)
                           callbacks.onConversionDataSuccess(R"({"af_status":"Organic"})");
                       },
                   .fail = failed,
                   .refuse = failed});
}

void AttributionSdk::SetCustomerUserId(const std::string& id) {
  _customerUserId = id;
  calls.Record("SetCustomerUserId", {{"id", id}});
}

void AttributionSdk::SetCurrencyCode(const std::string& code) { calls.Record("SetCurrencyCode", {{"code", code}}); }

void AttributionSdk::SetAdditionalData(const SdkCall::Fields& data) {
  // Replaces the earlier data as a whole; fields missing from the new set are gone.
  _additionalData = data;
  calls.Record("SetAdditionalData", data);
}

void AttributionSdk::SendEvent(const std::string& name, const SdkCall::Fields& values) {
  SdkCall::Fields fields{{"name", name}};
  fields.insert(fields.end(), values.begin(), values.end());
  calls.Record("SendEvent", std::move(fields));
}

void AttributionSdk::LogAdRevenue(const std::string& monetizationNetwork, int mediationNetwork,
                                  const std::string& currency, double revenue,
                                  const SdkCall::Fields& additionalParameters) {
  char text[32];
  // The shortest text of a double needs at most 24 characters, so the buffer suffices. to_chars
  // writes no terminating zero, hence the string is built from the end pointer; 0.0125 becomes
  // "0.0125".
  const auto end = std::to_chars(text, text + sizeof text, revenue).ptr;
  SdkCall::Fields fields{{"monetizationNetwork", monetizationNetwork},
                         {"mediationNetwork", std::to_string(mediationNetwork)},
                         {"currency", currency},
                         {"revenue", std::string(text, end)}};
  fields.insert(fields.end(), additionalParameters.begin(), additionalParameters.end());
  calls.Record("LogAdRevenue", std::move(fields));
}

void AttributionSdk::SetIsDebug(bool debug) { calls.Record("SetIsDebug", {{"debug", debug ? "True" : "False"}}); }

void AttributionSdk::Reset() {
  _deviceId.clear();
  _appKey.clear();
  _customerUserId.clear();
  _additionalData.clear();
  _callbacks = {};
  _initialized = false;
  _started = false;
  calls.Clear();
  behaviour.Reset();
  behaviour.SetDefault(Behaviour::Answer());
  conversion.Reset();
  conversion.SetDefault(Behaviour::Answer());
}

}  // namespace platform::sdk
