#pragma once
// The device's geo-IP location, as the start-up steps (login, analytics, attribution) wait
// for it. The lookup keeps its last readable answer in the preference "geoip_data", so a
// later start answers at once from there while a fresh lookup refreshes it silently.
// The implementation (CallGeoIp) is a component of the server layer's session library.
#include <functional>
#include <optional>
#include <string>

#include "platform/serial/Serial.h"

namespace framework {

struct GeoIpResult {
  std::string country;  // empty when the lookup gave none

  static void Describe(platform::serial::Fields<GeoIpResult>& f) { f("country", &GeoIpResult::country); }
};

class ICallGeoIp {
 public:
  virtual ~ICallGeoIp() = default;
  // Starts a lookup; answers through at most one of the callbacks, either of which may be
  // empty. Each call first replaces geoData with an empty record.
  virtual void Localize(std::function<void(const GeoIpResult&)> onOk, std::function<void()> onFail) = 0;
  // None until Localize first ran; then the record the last lookup filled, with no country
  // while none is known (registration and login send such a country as null).
  virtual const std::optional<GeoIpResult>& geoData() const = 0;
};

}  // namespace framework
