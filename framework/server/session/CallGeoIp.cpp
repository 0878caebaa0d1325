/*
 * Finds the player's location by IP through the configured server and keeps the raw reply in the
 * preferences. Localize answers from that cache when it can be read, then starts Lookup either
 * way, so the next call has newer data. Lookup treats a missing address or token like a network
 * failure.
 */
#include "framework/server/session/CallGeoIp.h"

#include <algorithm>
#include <cctype>

#include "framework/kernel/data/AnalyticsEvents.h"
#include "framework/server/CoreServerSettings.h"
#include "framework/services/analytics/IAnalyticsProvider.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/net/Http.h"
#include "platform/system/Preferences.h"

namespace framework {
namespace {

// The reply read as the record: a JSON object whose "country", when present, is text.
std::optional<GeoIpResult> Read(const std::string& text) {
  GeoIpResult result;
  if (!platform::serial::PopulateText(result, text).ok()) return std::nullopt;
  return result;
}

}  // namespace

bool GeoIpSettings::IsWellFormedToken(const std::string& token) {
  // The cast to unsigned char matters because isalnum is undefined for negative values; the limit
  // of 128 keeps out letters a locale might add.
  return token.size() == 20 &&
         std::all_of(token.begin(), token.end(), [](unsigned char c) { return c < 128 && std::isalnum(c); });
}

void CallGeoIp::Inject(platform::di::Container& container) {
  _analyticsProvider = container.TryResolve<IAnalyticsProvider>();
  _serverSettings = container.TryResolve<CoreServerSettings>();
  _http = container.TryResolve<platform::net::IHttpClient>();
}

void CallGeoIp::Localize(std::function<void(const GeoIpResult&)> onOk, std::function<void()> onFail) {
  const std::string cached = platform::Preferences::Current().GetString(GEOIP_DATA_KEY, NO_CACHE);
  _geoData = GeoIpResult{};
  if (cached != NO_CACHE) {
    platform::Log::Info("GEO IP CACHED!");
    // A cached text that can't be read falls through with both callbacks intact, so the lookup
    // answers the caller instead.
    if (auto result = Read(cached)) {
      _geoData = std::move(*result);
      if (onOk) onOk(*_geoData);
      // The lookup only refreshes the cache now.
      onOk = nullptr;
      onFail = nullptr;
    }
  }
  StartRoutine(Lookup(std::move(onOk), std::move(onFail)));
}

// Returns an empty address when the server settings, its URL or a well-formed token is missing;
// Lookup then sends nothing.
std::string CallGeoIp::LookupUrl() {
  if (!_serverSettings) return {};
  const std::string base = _serverSettings->serverURL();
  if (base.empty()) return {};
  if (!settings) settings.asset = platform::Resources::Load<GeoIpSettings>(GeoIpSettings::ASSET);
  if (!settings || !GeoIpSettings::IsWellFormedToken(settings->accessToken)) {
    platform::Log::Error("#geoip# The geo-IP access token is missing or not 20 letters and digits");
    return {};
  }
  return base + LOOKUP_PATH + platform::net::UrlEncode(settings->accessToken);
}

platform::Routine CallGeoIp::Lookup(std::function<void(const GeoIpResult&)> onOk, std::function<void()> onFail) {
  const std::string url = LookupUrl();
  platform::Log::Info("#networking# Calling geo ip...");
  // Stands as the result when no request is sent: it is marked as a network failure, so the status
  // below becomes 0 and onFail runs.
  platform::net::HttpResponse response{true, 0, {}, "no server address is configured"};
  if (!url.empty()) {
    platform::net::HttpRequest request;
    request.method = platform::net::HttpMethod::Get;
    request.url = url;
    request.timeLimitSeconds = _serverSettings->RequestTimeLimit();
    platform::net::IHttpClient& client = _http ? *_http : platform::net::HttpClient::Of(Owner().GetEngine());
    const auto operation = client.Send(std::move(request));
    if (!operation->IsDone()) co_await platform::WaitOperation(operation);
    response = operation->Response();
  }
  platform::Log::Info("#networking# Geo ip result: " + response.body);

  const int status = response.networkFailure ? 0 : response.status;
  if (status != 200) {
    if (onFail) onFail();
    co_return;
  }
  std::optional<GeoIpResult> result = Read(response.body);
  if (!result) {
    if (onFail) {
      if (_analyticsProvider)
        _analyticsProvider->SendEvent(
            std::make_shared<ErrorEvent>("GEOIP_FAILED", ErrorEvent::ESeverity::Error, "Failed to get Geo IP"));
      onFail();
    }
    co_return;
  }
  platform::IPreferences& prefs = platform::Preferences::Current();
  // Stored only after it has been read successfully, so a bad reply never replaces a good cache.
  prefs.SetString(GEOIP_DATA_KEY, response.body);
  prefs.Save();
  // After a cached answer onOk is null, so _geoData keeps the values the caller was given and the
  // new ones serve the next Localize.
  if (onOk) {
    _geoData = std::move(*result);
    onOk(*_geoData);
  }
}

}  // namespace framework
