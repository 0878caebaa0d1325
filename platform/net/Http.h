#pragma once
// HTTP requests over libcurl, behind one header. A request is sent at once and runs on
// libcurl's multi interface, which the client polls once a frame without waiting: the
// frame loop never blocks on the network, and no thread is started.
//
//   auto& http = net::HttpClient::Of(engine);            // polled by the engine each frame
//   auto op = http.Send({net::HttpMethod::Post, url, net::EncodeForm({{"data", json}}), ...});
//   ... later frames: if (op->IsDone()) use op->Response();
//
// Addresses: https anywhere, with libcurl's checks of the peer's certificate and name; http
// only to a loopback host (127.0.0.0/8, localhost, [::1]). Any other address fails at once
// as a network failure without traffic, and redirects are not followed.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/Engine.h"

namespace platform::net {

enum class HttpMethod { Get, Post };

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  std::string body;  // sent with a POST
  std::string contentType = "application/x-www-form-urlencoded";
  // The whole transfer, connection included; past it the request is a network failure.
  // Zero or less: no limit.
  double timeLimitSeconds = 30;
  // The reply's body is held in memory: past this many bytes the request is a network
  // failure, whatever the peer announced or keeps sending.
  std::size_t maxBodyBytes = DEFAULT_MAX_BODY_BYTES;
  static constexpr std::size_t DEFAULT_MAX_BODY_BYTES = std::size_t{64} << 20;
};

struct HttpResponse {
  // No reply came: refused or dropped connection, name lookup, time limit, refused
  // address. An HTTP error status with or without a body is a reply, not a failure.
  bool networkFailure = false;
  int status = 0;
  std::string body;
  std::string error;  // why it failed, for the log
  // Whether any of the request went out. A failure without it (refused connection, name
  // lookup, refused address) never reached a server and can be sent again safely.
  bool requestSent = false;
};

// One request. Done once its response is in; a cancelled request is never done. A
// routine can wait for it (co_await WaitOperation(operation)).
class HttpOperation : public IAsyncOperation {
 public:
  bool IsDone() const override { return _done; }
  bool IsCancelled() const { return _cancelled; }
  // Valid once done.
  const HttpResponse& Response() const { return _response; }
  // Stops the transfer; nothing when done already.
  void Cancel();
  // Bytes of the reply's body in so far, and the whole body's length when the reply gave
  // it (-1 until then, or when it gave none).
  std::size_t BytesReceived() const { return _received; }
  int64_t BytesExpected() const { return _expected; }
  // The share of the body in; 0 while its length is unknown, 1 once done.
  float Progress() const override;

  // For clients: hand in the response, or the work that stops the transfer.
  void Complete(HttpResponse response);
  void SetCancelHook(std::function<void()> hook) { _cancelHook = std::move(hook); }
  void NoteReceived(std::size_t received, int64_t expected) {
    _received = received;
    _expected = expected;
  }

 private:
  HttpResponse _response;
  std::function<void()> _cancelHook;
  std::size_t _received = 0;
  int64_t _expected = -1;
  bool _done = false;
  bool _cancelled = false;
};

class IHttpClient {
 public:
  virtual ~IHttpClient() = default;
  virtual std::shared_ptr<HttpOperation> Send(HttpRequest request) = 0;
};

class HttpClient final : public IHttpClient, public IEngineModule {
 public:
  // Polled by hand.
  HttpClient();
  // Polled by the engine once a frame, before the routines.
  explicit HttpClient(Engine& engine);
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The engine's client.
  static HttpClient& Of(Engine& engine) { return engine.Module<HttpClient>(); }

  std::shared_ptr<HttpOperation> Send(HttpRequest request) override;
  // Moves the transfers on and completes the finished ones; returns at once. Allocates
  // nothing while nothing is in flight.
  void Poll();
  std::size_t InFlight() const;

 private:
  struct Impl;
  std::shared_ptr<Impl> _impl;
};

// Whether a request may go to this address (see the top of this file); the reason when not.
bool IsAllowedUrl(std::string_view url, std::string* why = nullptr);
bool IsLoopbackHost(std::string_view host);

// application/x-www-form-urlencoded: every byte but the unreserved ones as %XX.
std::string UrlEncode(std::string_view text);
std::string EncodeForm(std::initializer_list<std::pair<std::string_view, std::string_view>> fields);

}  // namespace platform::net
