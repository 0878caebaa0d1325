#pragma once
// The web call engine, a component on the server installer's object (kept across scene
// loads with the project context). One send loop sends one queued call at a time, urgent
// before normal; PRIORITY_NOW calls go out at once beside it. A call is posted as the
// form "data" (its parameters as JSON, AES-enciphered when the settings say so) and
// "data2" (the signature of the plain JSON) to the server's entry point and command; the
// reply, deciphered, is populated into the call, whose result handling runs its
// callbacks, and one call event goes on the bus.
//
// Every request has the settings' time limit; a network failure (no reply, the time limit,
// no address configured) is tried three times in all, a short wait of network time apart
// (platform/net/NetworkClock.h), as long as the request never left the device or the call
// is resendable (CallBase::Resendable); otherwise the first failure ends it. A salt that
// does not decipher, or a payload that cannot be enciphered, is a client error: nothing
// goes unsigned.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/server/IWebCallEngine.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace platform::net {
class IHttpClient;
class HttpOperation;
}  // namespace platform::net

namespace framework {

class CallBase;
class CoreServerSettings;
class IJsonSystem;
class IMessageBusGlobalSubscriber;
class ISecuritySigner;
class IWebCallScheduler;

class WebCallJsonEngine : public platform::Component, public IWebCallEngine, public platform::di::IInjectable {
 public:
  // The reply codes that count as success even with result 2.
  static bool IsSuccessCode(int32_t errorCode);
  // A call whose reply is neither result 1 nor a success code.
  static bool IsServerError(const CallBase& call);

  void Inject(platform::di::Container& container) override;

  void AddNewCall(std::shared_ptr<CallBase> newCall) override;
  void InitEngine() override;
  void Stop() override;
  bool IsLazy() const override;

  // Requests on the way (the queued one and PRIORITY_NOW ones); for tools and tests.
  size_t RunningRequests() const { return _running.size(); }

 protected:
  void OnStart() override { InitEngine(); }
  void OnDestroyed() override { DropEverything(); }

 private:
  struct Request {
    uint64_t id = 0;
    std::shared_ptr<CallBase> call;
    std::shared_ptr<platform::net::HttpOperation> operation;
  };

  platform::Routine SendCallsLoop();
  platform::Routine SendCall(std::shared_ptr<CallBase> call);
  void Dispatch(std::shared_ptr<CallBase> call);
  void HandleReply(const std::shared_ptr<CallBase>& call, int status, const std::string& body);
  void FailAsClient(const std::shared_ptr<CallBase>& call, std::exception_ptr error, const std::string& reply);
  void ProcessGuarded(const std::shared_ptr<CallBase>& call, const std::string& reply);
  void Forget(uint64_t id);
  void DropEverything();
  std::string DecipherReply(const std::string& body) const;

  std::shared_ptr<IWebCallScheduler> _scheduler;
  std::shared_ptr<ISecuritySigner> signer;
  std::shared_ptr<CoreServerSettings> settings;
  std::shared_ptr<IJsonSystem> json;
  std::shared_ptr<IMessageBusGlobalSubscriber> _messageBus;
  std::shared_ptr<platform::net::IHttpClient> _http;  // the engine's client unless one is bound

  platform::RoutineHandle _sendCallsRoutine;
  bool _processingCall = false;
  std::vector<Request> _running;
  uint64_t _nextRequest = 1;
};

}  // namespace framework
