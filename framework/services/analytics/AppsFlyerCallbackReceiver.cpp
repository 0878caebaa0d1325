/*
 * Forwards the four callbacks of the attribution SDK to this component, which writes each payload
 * to the log under an "#AppsFlyer#" prefix. Callbacks() builds the bundle of lambdas; each checks
 * that the component still exists and then calls the method of the same purpose. Failures are
 * logged at info level like successes, so only the method name in the line tells them apart.
 */
#include "framework/services/analytics/AppsFlyerCallbackReceiver.h"

#include "platform/core/Log.h"
#include "platform/engine/Ref.h"

namespace framework {

void AppsFlyerCallbackReceiver::didReceiveConversionData(const std::string& conversionData) {
  platform::Log::Info("#AppsFlyer# didReceiveConversionData " + conversionData);
}
void AppsFlyerCallbackReceiver::didReceiveConversionDataWithError(const std::string& error) {
  platform::Log::Info("#AppsFlyer# didReceiveConversionDataWithError " + error);
}
void AppsFlyerCallbackReceiver::onAppOpenAttribution(const std::string& attributionData) {
  platform::Log::Info("#AppsFlyer# onAppOpenAttribution " + attributionData);
}
void AppsFlyerCallbackReceiver::onAppOpenAttributionFailure(const std::string& error) {
  platform::Log::Info("#AppsFlyer# onAppOpenAttributionFailure " + error);
}

// The lambdas capture a Ref instead of the raw this, because the SDK may hold the bundle longer
// than the scene holds the component. Get() is asked at call time; a null answer drops the
// callback silently.
platform::sdk::AttributionCallbacks AppsFlyerCallbackReceiver::Callbacks() {
  platform::Ref<AppsFlyerCallbackReceiver> self(this);
  return {
      .onConversionDataSuccess =
          [self](const std::string& data) {
            if (auto* receiver = self.Get()) receiver->didReceiveConversionData(data);
          },
      .onConversionDataFail =
          [self](const std::string& error) {
            if (auto* receiver = self.Get()) receiver->didReceiveConversionDataWithError(error);
          },
      .onAppOpenAttribution =
          [self](const std::string& data) {
            if (auto* receiver = self.Get()) receiver->onAppOpenAttribution(data);
          },
      .onAppOpenAttributionFailure =
          [self](const std::string& error) {
            if (auto* receiver = self.Get()) receiver->onAppOpenAttributionFailure(error);
          },
  };
}

}  // namespace framework
