#pragma once
// One server call: command, priority, tries, request parameters and, once the reply is
// in, the reply itself, populated into the same object. A service takes a fresh call from
// CallFactory, sets its parameters and sends it with Call(onOk, onFail); the web call
// engine signs and posts it, fills in the reply and hands it back to ProcessResult, which
// runs exactly one of the two paths.
//
// A call class derives from CallClass<Self> (or CallClass<Self, CallSessionBinded>),
// declares its reply members as fields named like the reply keys and describes them after
// its base's:
//
//   class CallEcho : public CallClass<CallEcho> {
//    public:
//     using Factory = CallCreator<CallEcho>;
//     std::string message;
//     static void Describe(Fields<CallEcho>& f) { f.Base<CallBase>(); f("message", &CallEcho::message); }
//    protected:
//     void OnInject() override { command = "echo"; }
//   };
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/server/JsonSystem.h"
#include "platform/di/Injectable.h"
#include "platform/serial/Serial.h"

namespace framework {

class IWebCallEngine;
class IAnalyticsProvider;
class IMessageBusGlobalSubscriber;
class IBiGameEventSystem;
class ServerTimeController;
class KernelSettings;
struct GameSettings;
class CoreServerSettings;
class CallBase;

// Optional observer a host may bind; nothing in the framework implements it.
class IServerCallEventsListener {
 public:
  virtual ~IServerCallEventsListener() = default;
  virtual void OnServerCallStart(CallBase& call) = 0;
  virtual void OnServerCallFinished(CallBase& call, bool hasSucceed) = 0;
};

class CallBase : public platform::di::IInjectable, public std::enable_shared_from_this<CallBase> {
 public:
  enum class ePriority : int32_t { PRIORITY_NORMAL = 0, PRIORITY_URGENT = 1, PRIORITY_NOW = 2 };
  enum eResult : int32_t { RESULT_FATAL_ERROR = 0, RESULT_OK = 1, RESULT_CALL_ERROR = 2 };
  // How a call ended, for its owner's end hook.
  enum class eEnd : int32_t { None, Ok, Failed, Blocked, Dropped };

  using Action = std::function<void(CallBase&)>;
  using EndHook = std::function<void(CallBase&, eEnd)>;

  static constexpr std::string_view EVENTS_PARAMETER = "analytics_events";

  CallBase() = default;
  ~CallBase() override = default;
  CallBase(const CallBase&) = delete;
  CallBase& operator=(const CallBase&) = delete;

  static void Describe(platform::serial::Fields<CallBase>& f);

  int32_t leftTries = 0;
  std::string command;
  int32_t result = 0;
  platform::serial::Json callParameters = platform::serial::Json::object();
  int32_t errorCode = -1;

  ePriority priority() const { return _priority; }

  // Sets a parameter, replacing one of the same name in its place or appending it.
  // Numbers and booleans stay numbers and booleans; other values are written with their
  // type (JsonSystem.h).
  void AddParameter(std::string_view parameter, std::string value);
  void AddParameter(std::string_view parameter, const char* value) { AddParameter(parameter, std::string(value)); }
  void AddParameter(std::string_view parameter, bool value);
  void AddParameter(std::string_view parameter, int32_t value);
  void AddParameter(std::string_view parameter, float value);
  void AddParameter(std::string_view parameter, double value);
  template <class T>
  void AddParameter(std::string_view parameter, const T& value) {
    SetParameter(parameter, WriteAnyValue(value));
  }

  // Whether queued telemetry may ride along with this call.
  virtual bool ShouldSendBiGameEvents() const { return true; }
  // Whether a try that may have reached the server can be sent again. Only calls that read
  // (a second copy changes nothing) are; a call that spends, grants or creates is resent
  // only when its request never left the device, else it fails to its caller and the next
  // login brings the server's state back.
  virtual bool Resendable() const { return IsReadingCommand(command); }
  // Commands that only read: refreshes, lookups, the login and the telemetry (whose
  // records the server takes once each).
  static bool IsReadingCommand(std::string_view command);
  // Adds the common and telemetry parameters and hands the call to the engine. Once per
  // call object.
  virtual void Call(Action actionOnOk, Action actionOnFail);
  // Run by the engine once the reply is populated or the client set result to 0. Once a
  // path ran (or the call was dropped) it does nothing.
  void ProcessResult();
  // Ends a call that will never be answered (the engine stopped, say): no callback, the
  // telemetry queue released, the end hook told.
  void Drop();

  // Told once whenever the call ends, callbacks or not.
  void SetEndHook(EndHook hook) { _endHook = std::move(hook); }
  eEnd Ended() const { return _ended; }
  bool HasEnded() const { return _ended != eEnd::None; }

  // Populates the reply members of the call's own class.
  virtual void ReadReply(const platform::serial::Json& in, platform::serial::ReadContext& context);

  // The parameters as text, one member per parameter (texts as they are, numbers in
  // decimal, booleans "True"/"False", other values by their type), secrets blanked: the
  // copy that analytics and logs see.
  platform::serial::Json ParametersAsText() const;

  // How many calls went through Call in this process; for tests.
  static int32_t CallCounter() { return _callCounter; }
  static void ResetCallCounterForTests() { _callCounter = 0; }

  void Inject(platform::di::Container& container) override;

 protected:
  // Where a call class sets its command and fixed parameters, after its services.
  virtual void OnInject() {}
  virtual void OnTerminatedOk();
  virtual void OnTerminatedFail();

  // For an ok step that goes on after more work (a download, say): called from an
  // override of OnTerminatedOk, it keeps the call open, neither ended nor processed again,
  // until EndDeferred runs the ordinary ok step, or the fail step with the result and error
  // code the call holds then.
  void DeferEnd() { _deferred = true; }
  void EndDeferred(bool ok);
  bool IsDeferred() const { return _deferred; }

  void SetPriority(ePriority priority) { _priority = priority; }
  void SetParameter(std::string_view parameter, platform::serial::Json value);

  std::shared_ptr<IWebCallEngine> _webCallEngine;
  std::shared_ptr<const GameSettings> _gameSettings;
  std::shared_ptr<const KernelSettings> _kernelSettings;
  std::shared_ptr<IAnalyticsProvider> _analyticsProvider;
  std::shared_ptr<IMessageBusGlobalSubscriber> _messageBus;
  std::shared_ptr<ServerTimeController> _serverTime;
  std::shared_ptr<IJsonSystem> _json;
  std::shared_ptr<IBiGameEventSystem> _biGameEventSystem;
  std::shared_ptr<IServerCallEventsListener> _serverCallEventsListener;

 private:
  void AddTelemetryParameters();
  void ReleaseQueue();
  void RunPath(eEnd end);
  void Finish(eEnd end);
  void SendResultError(const std::string& name) const;

  static int32_t _callCounter;

  ePriority _priority = ePriority::PRIORITY_NORMAL;
  Action _actionOnOk;
  Action _actionOnFail;
  EndHook _endHook;
  eEnd _ended = eEnd::None;
  bool _deferred = false;
  bool _tookQueue = false;
  bool _holdsSendingFlag = false;
};

// A call that sends the current session with every request.
class CallSessionBinded : public CallBase {
 public:
  static void Describe(platform::serial::Fields<CallSessionBinded>& f) { f.Base<CallBase>(); }
  void Call(Action actionOnOk, Action actionOnFail) override;
  void Inject(platform::di::Container& container) override;

 protected:
  std::shared_ptr<const CoreServerSettings> _serverSettings;
};

// A call that sends the session current when it was created (its injection hook ran).
class CallSessionAtCreation : public CallBase {
 public:
  static void Describe(platform::serial::Fields<CallSessionAtCreation>& f) { f.Base<CallBase>(); }
  void Inject(platform::di::Container& container) override;
};

// The base of a call class: reads the reply into the class's own described members.
template <class Self, class Base = CallBase>
class CallClass : public Base {
 public:
  void ReadReply(const platform::serial::Json& in, platform::serial::ReadContext& context) override {
    platform::serial::Converter<Self>::Read(in, static_cast<Self&>(*this), context);
  }
};

}  // namespace framework
