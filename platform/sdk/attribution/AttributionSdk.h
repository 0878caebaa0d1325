#pragma once
// Stand-in of the attribution service's SDK: the device id it gives this install, which
// the game server matches attributions by; its start-up (init with the app's ids and the
// callbacks, consent-data collection, the ad-revenue module, start), the customer user
// id, the currency code, the custom data sent with every event, named events and the
// conversion callbacks. It records every call (service "attribution").
//
// `behaviour` decides GetDeviceId: Answer gives the id; every other behaviour an empty id
// (the SDK has none yet). `conversion` decides what Start calls back: Answer the
// conversion data at once, Late N frames later, Fail and Refuse the conversion failure,
// Never nothing. Main thread only.
#include <functional>
#include <string>

#include "platform/sdk/ScriptedBehaviour.h"
#include "platform/sdk/SdkCallLog.h"

namespace platform::sdk {

// Where the SDK tells the attribution of the install and of app opens; a missing one is
// skipped.
struct AttributionCallbacks {
  std::function<void(const std::string& conversionData)> onConversionDataSuccess;
  std::function<void(const std::string& error)> onConversionDataFail;
  std::function<void(const std::string& attributionData)> onAppOpenAttribution;
  std::function<void(const std::string& error)> onAppOpenAttributionFailure;
};

class AttributionSdk {
 public:
  // The process's one SDK.
  static AttributionSdk& Shared();

  std::string GetDeviceId();

  // Made once per process until set: the SDK's "<milliseconds>-<19 digits>" form.
  const std::string& DeviceId();
  void SetDeviceId(std::string id) { _deviceId = std::move(id); }

  // The app key is kept, never recorded.
  void InitSDK(const std::string& appKey, const std::string& appId, AttributionCallbacks callbacks);
  void EnableTCFDataCollection(bool enabled);
  void StartAdRevenue();
  void StartSDK();
  void SetCustomerUserId(const std::string& id);
  void SetCurrencyCode(const std::string& code);
  void SetAdditionalData(const SdkCall::Fields& data);
  void SendEvent(const std::string& name, const SdkCall::Fields& values);
  // The ad-revenue connector's report of one impression; the revenue is recorded as
  // shortest round-trip text.
  void LogAdRevenue(const std::string& monetizationNetwork, int mediationNetwork, const std::string& currency,
                    double revenue, const SdkCall::Fields& additionalParameters);
  void SetIsDebug(bool debug);

  bool Initialized() const { return _initialized; }
  bool Started() const { return _started; }
  bool HasAppKey() const { return !_appKey.empty(); }
  const std::string& CustomerUserId() const { return _customerUserId; }
  const SdkCall::Fields& AdditionalData() const { return _additionalData; }

  ScriptedBehaviour behaviour;
  ScriptedBehaviour conversion;
  SdkCallLog calls{"attribution"};

  // A fresh id, nothing initialized or set, empty scripts answering every request; for
  // tests.
  void Reset();

 private:
  std::string _deviceId;
  std::string _appKey;
  std::string _customerUserId;
  SdkCall::Fields _additionalData;
  AttributionCallbacks _callbacks;
  bool _initialized = false;
  bool _started = false;
};

}  // namespace platform::sdk
