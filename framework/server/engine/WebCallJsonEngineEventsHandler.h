#pragma once
// The analytics trail of every server call: listens on the bus for the call events of the
// web call engine and turns each into analytics events. Per call name (the command with
// "/" as "_", in capitals, one leading "_" dropped: "User/Login" is USER_LOGIN):
//
//   started         design event <name> {"Sent": parameters}       Server, Calls, Started
//   succeeded       design event <name> {"Received": reply}        Server, Calls, Success
//   client failure  error event CLIENT_ERROR_<command> (Critical), then
//                   design event <name> {"Received": reply}        Server, Calls, Client Critical Failure
//   server refusal  assertion "Server call <command> failed with error <code>.", then
//                   design event <error name> {"Received": reply}  Server, Calls, Server Failure, <name>
//                   (nothing for the success codes and 1900-1902)
//   proxy page      assertion "Server call <command> failed due to proxy or ISP error.", then
//                   design event PROXY_ERROR {"Received": text}    Server, Calls, Proxy Error, <name>
//
// Every parameter and reply copy has its session and user id blanked.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/server/engine/CallEvents.h"
#include "platform/di/Injectable.h"
#include "platform/di/Lifecycle.h"

namespace framework {

class IAnalyticsProvider;
class IAssertionSystem;
class IJsonSystem;
class IMessageBusGlobalSubscriber;

class WebCallJsonEngineEventsHandler : public platform::di::IInitializable,
                                       public platform::di::IDisposable,
                                       public platform::di::IInjectable {
 public:
  static std::string CallName(std::string_view command);
  // The codes that leave no trail: the engine's success codes and the social-network link
  // family.
  static bool IsQuietCode(int32_t errorCode);

  void Inject(platform::di::Container& container) override;
  void Initialize() override;
  void Dispose() override;

  void OnCallStarted(const CallStartedEvent& e);
  void OnCallSuccess(const CallSuccessEvent& e);
  void OnCallClientError(const CallClientErrorEvent& e);
  void OnCallServerError(const CallServerErrorEvent& e);
  void OnCallProxyError(const CallProxyErrorEvent& e);

 private:
  std::shared_ptr<IMessageBusGlobalSubscriber> _messageBus;
  std::shared_ptr<IAnalyticsProvider> _analyticsProvider;
  std::shared_ptr<IJsonSystem> _jsonSystem;
  std::shared_ptr<IAssertionSystem> _assertion;
  bool _subscribed = false;
};

// One call as a debugging screen lists it. Setting the response reads its "result" and
// "errorCode" when it is a JSON object that has them as whole numbers.
class ServerCallDebugEntry {
 public:
  std::string url;
  std::string route;
  float time = 0;
  std::string call;
  int32_t response_code = 0;
  int32_t errorCode = -99;
  int32_t resultCode = -99;

  const std::string& response() const { return _response; }
  void response(std::string text);

 private:
  std::string _response;
};

// The process-wide list of debug entries; nothing in the framework fills it.
class ServerCallDebugModel {
 public:
  static ServerCallDebugModel& instance();
  std::vector<ServerCallDebugEntry> calls;
  void Clear() { calls.clear(); }
};

}  // namespace framework
