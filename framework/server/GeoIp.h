#pragma once
// The device's geo-IP location. The result of a lookup is kept in the preference
// "geoip_data", so later starts answer at once.
#include <functional>
#include <optional>
#include <string>
#include <tuple>

#include "platform/serial/Serial.h"

namespace framework {

struct GeoIpResult {
  std::string country;
  std::string continent;

  static void Describe(platform::serial::Fields<GeoIpResult>& f) {
    f("country", &GeoIpResult::country);
    f("continent", &GeoIpResult::continent);
  }
};

class ICallGeoIp {
 public:
  virtual ~ICallGeoIp() = default;
  // Exactly one of the callbacks is called: onOk with the result, onFail when the lookup failed.
  virtual void Localize(std::function<void(const GeoIpResult&)> onOk, std::function<void()> onFail) = 0;
  // The last result; none until a lookup succeeded.
  virtual const std::optional<GeoIpResult>& geoData() const = 0;
};

// First cut: the cached result only. The platform has no web requests yet, so a device
// without a cached result fails its lookup at once.
class CallGeoIp : public ICallGeoIp {
 public:
  using Interfaces = std::tuple<ICallGeoIp>;
  static constexpr const char* GEOIP_DATA_KEY = "geoip_data";

  void Localize(std::function<void(const GeoIpResult&)> onOk, std::function<void()> onFail) override;
  const std::optional<GeoIpResult>& geoData() const override { return _geoData; }

 private:
  std::optional<GeoIpResult> _geoData;
};

}  // namespace framework
