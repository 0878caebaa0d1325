#pragma once
// Scene component that receives the attribution SDK's conversion and app-open callbacks
// and writes each to the log with its data; nothing else is done with them.
#include <string>

#include "platform/engine/Component.h"
#include "platform/sdk/attribution/AttributionSdk.h"

namespace framework {

class AppsFlyerCallbackReceiver : public platform::Component {
 public:
  void didReceiveConversionData(const std::string& conversionData);
  void didReceiveConversionDataWithError(const std::string& error);
  void onAppOpenAttribution(const std::string& attributionData);
  void onAppOpenAttributionFailure(const std::string& error);

  // Callbacks that reach this component while it lives, and nothing after.
  platform::sdk::AttributionCallbacks Callbacks();
};

}  // namespace framework
