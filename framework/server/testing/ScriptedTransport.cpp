/*
 * Records each request with its decoded form fields, then completes its operation before Send
 * returns, unless a hold is waiting.
 */
#include "framework/server/testing/ScriptedTransport.h"

#include "framework/server/testing/FormFields.h"

namespace framework::testing {

std::shared_ptr<platform::net::HttpOperation> ScriptedTransport::Send(platform::net::HttpRequest request) {
  auto operation = std::make_shared<platform::net::HttpOperation>();
  Sent sent;
  const auto fields = FormFields(request.body);
  if (auto it = fields.find("data"); it != fields.end()) sent.data = it->second;
  if (auto it = fields.find("data2"); it != fields.end()) sent.data2 = it->second;
  // Moved only after the fields were read from its body.
  sent.request = std::move(request);
  sent.operation = operation;
  _sent.push_back(std::move(sent));
  // Holds come before the script, so a held request uses up no reply: after Hold and Reply, the
  // second request gets that reply.
  if (!_holds.empty()) {
    _holds.pop_front();
    return operation;
  }
  if (_script.empty()) {
    operation->Complete({true, 0, {}, "the script has no further reply"});
  } else {
    operation->Complete(std::move(_script.front()));
    _script.pop_front();
  }
  return operation;
}

}  // namespace framework::testing
