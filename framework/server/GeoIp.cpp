/*
 * Answers a location request from the record saved in the preferences, and calls the failure
 * callback when nothing is saved or the text cannot be read.
 */
#include "framework/server/GeoIp.h"

#include "platform/system/Preferences.h"

namespace framework {

void CallGeoIp::Localize(std::function<void(const GeoIpResult&)> onOk, std::function<void()> onFail) {
  const std::string cached = platform::Preferences::Current().GetString(GEOIP_DATA_KEY);
  if (!cached.empty()) {
    GeoIpResult result;
    if (platform::serial::PopulateText(result, cached).ok()) {
      _geoData = result;
      if (onOk) onOk(*_geoData);
      return;
    }
  }
  if (onFail) onFail();
}

}  // namespace framework
