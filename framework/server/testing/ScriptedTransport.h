#pragma once
// An HTTP client for engine tests that never touches the network: each request is
// recorded and answered from a script of responses, in order (a network failure once the
// script runs dry), or held open until the test answers it.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/Http.h"

namespace framework::testing {

class ScriptedTransport : public platform::net::IHttpClient {
 public:
  struct Sent {
    platform::net::HttpRequest request;
    std::string data;  // the form's fields, decoded
    std::string data2;
    std::shared_ptr<platform::net::HttpOperation> operation;
  };

  std::shared_ptr<platform::net::HttpOperation> Send(platform::net::HttpRequest request) override;

  // The next requests are answered with these, in order.
  void Reply(std::string body, int status = 200) { _script.push_back({false, status, std::move(body), {}}); }
  void FailNetwork() { _script.push_back({true, 0, {}, "scripted network failure"}); }
  // The next request stays open until Answer(index, ...).
  void Hold() { _holds.push_back(true); }
  void Answer(size_t index, platform::net::HttpResponse response) {
    _sent.at(index).operation->Complete(std::move(response));
  }

  const std::vector<Sent>& SentRequests() const { return _sent; }

 private:
  std::deque<platform::net::HttpResponse> _script;
  std::deque<bool> _holds;
  std::vector<Sent> _sent;
};

}  // namespace framework::testing
