#pragma once
// Bundles over HTTP: a plain GET of the bundle's address on the engine's HTTP client. The
// transfer never blocks the frame; its progress is the share of the body received. A
// reply whose status is not 2xx, a network failure and a cancelled transfer are failures,
// so no error page is ever taken for a bundle.
#include <memory>
#include <string>

#include "framework/kernel/assets/BundleCache.h"

namespace platform::net {
class IHttpClient;
}

namespace framework {

class HttpBundleTransport : public IBundleTransport {
 public:
  // Bundles are large: a transfer may take this long before it counts as failed.
  static constexpr double TIME_LIMIT_SECONDS = 300;

  // The client must outlive the transport's transfers.
  explicit HttpBundleTransport(platform::net::IHttpClient& http, double timeLimitSeconds = TIME_LIMIT_SECONDS)
      : _http(&http), _timeLimitSeconds(timeLimitSeconds) {}

  std::shared_ptr<BundleFetch> Fetch(const std::string& url) override;

 private:
  platform::net::IHttpClient* _http;
  double _timeLimitSeconds;
};

}  // namespace framework
