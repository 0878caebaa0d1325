/*
 * Turns an HTTP GET into a bundle download that callers poll. Fetch sends the request and wraps
 * the running operation. The reply is read once, on the first IsDone, Error or Bytes call that
 * finds the operation done, and later calls answer from the stored bytes or error. Those calls are
 * const, hence the mutable fields.
 */
#include "framework/kernel/assets/HttpBundleTransport.h"

#include "platform/net/Http.h"

namespace framework {
namespace {

class HttpFetch : public BundleFetch {
 public:
  explicit HttpFetch(std::shared_ptr<platform::net::HttpOperation> operation) : _operation(std::move(operation)) {}

  bool IsDone() const override {
    // A cancelled transfer counts as done even if the operation has not finished, so a caller
    // polling for the end can stop; no reply is read then.
    if (!_operation->IsDone()) return _operation->IsCancelled();
    if (!_read) Read();
    return true;
  }
  float Progress() const override { return _operation->Progress(); }
  std::string Error() const override {
    if (_operation->IsCancelled()) return "cancelled";
    if (!IsDone()) return {};
    return _error;
  }
  const std::vector<uint8_t>& Bytes() const override {
    if (_operation->IsDone() && !_read) Read();
    return _bytes;
  }
  size_t BytesDownloaded() const override { return _operation->BytesReceived(); }
  void Cancel() override { _operation->Cancel(); }

 private:
  // Takes the reply once: its bytes when it is a bundle, else why not.
  void Read() const {
    _read = true;
    const platform::net::HttpResponse& response = _operation->Response();
    // Both failures leave the bytes empty: a 404 gives "HTTP status 404" and its body is dropped.
    if (response.networkFailure)
      _error = "network failure: " + response.error;
    else if (response.status < 200 || response.status >= 300)
      _error = "HTTP status " + std::to_string(response.status);
    else
      _bytes.assign(response.body.begin(), response.body.end());
  }

  std::shared_ptr<platform::net::HttpOperation> _operation;
  mutable std::vector<uint8_t> _bytes;
  mutable std::string _error;
  mutable bool _read = false;
};

}  // namespace

std::shared_ptr<BundleFetch> HttpBundleTransport::Fetch(const std::string& url) {
  platform::net::HttpRequest request;
  request.method = platform::net::HttpMethod::Get;
  request.url = url;
  request.timeLimitSeconds = _timeLimitSeconds;
  return std::make_shared<HttpFetch>(_http->Send(std::move(request)));
}

}  // namespace framework
