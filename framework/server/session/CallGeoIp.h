#pragma once
// The geo-IP lookup, a component of the core scene bound as ICallGeoIp by the server
// layer's installer. Localize answers from the cached reply at once when there is one and
// refreshes the cache with a lookup that calls nobody; without a readable cache the lookup
// answers: GET <server URL>geoip/country?q=<access token>, a 200 reply readable as the
// record is cached and handed to onOk; any other status (0 for no reply) calls onFail; a
// 200 reply that is not the record sends "GEOIP_FAILED" and calls onFail. Nothing else is
// cached. Every lookup has the settings' request time limit.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/server/GeoIp.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"

namespace platform::net {
class IHttpClient;
}

namespace framework {

class CoreServerSettings;
class IAnalyticsProvider;

// "Settings/GeoIpSettings": the lookup's access token, 20 letters and digits, issued by
// the game server's operator.
struct GeoIpSettings {
  static constexpr const char* ASSET = "Settings/GeoIpSettings";
  std::string accessToken;

  static void Describe(platform::serial::Fields<GeoIpSettings>& f) { f("accessToken", &GeoIpSettings::accessToken); }
  // Exactly 20 ASCII letters and digits.
  static bool IsWellFormedToken(const std::string& token);
};

class CallGeoIp : public platform::Component, public ICallGeoIp, public platform::di::IInjectable {
 public:
  static constexpr const char* GEOIP_DATA_KEY = "geoip_data";
  static constexpr const char* NO_CACHE = "-";
  static constexpr const char* LOOKUP_PATH = "geoip/country?q=";

  // The asset at GeoIpSettings::ASSET unless set.
  platform::AssetRef<GeoIpSettings> settings;

  static void Describe(platform::serial::Fields<CallGeoIp>& f) { f("settings", &CallGeoIp::settings); }

  void Inject(platform::di::Container& container) override;

  void Localize(std::function<void(const GeoIpResult&)> onOk, std::function<void()> onFail) override;
  const std::optional<GeoIpResult>& geoData() const override { return _geoData; }

 private:
  platform::Routine Lookup(std::function<void(const GeoIpResult&)> onOk, std::function<void()> onFail);
  std::string LookupUrl();

  std::optional<GeoIpResult> _geoData;
  std::shared_ptr<IAnalyticsProvider> _analyticsProvider;
  std::shared_ptr<const CoreServerSettings> _serverSettings;
  std::shared_ptr<platform::net::IHttpClient> _http;  // the engine's client unless one is bound
};

}  // namespace framework
