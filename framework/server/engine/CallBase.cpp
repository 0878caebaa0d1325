/*
 * Runs a server call from its creation to its single end. Inject fetches the services, Call
 * completes the parameters and hands the object to the engine, and ProcessResult later picks the
 * ok, failed or blocked end from the populated result. The telemetry queue is shared between calls
 * through a sending flag, which the call that took it must give back. An ok step may defer the
 * end, and EndDeferred then finishes it.
 */
#include "framework/server/engine/CallBase.h"

#include <exception>

#include "framework/kernel/boot/GameSettings.h"
#include "framework/kernel/boot/KernelSettings.h"
#include "framework/kernel/bus/IMessageBus.h"
#include "framework/server/CoreServerSettings.h"
#include "framework/server/ErrorCodes.h"
#include "framework/server/SecretBlanking.h"
#include "framework/server/ServerTimeController.h"
#include "framework/server/engine/CallEvents.h"
#include "framework/server/IWebCallEngine.h"
#include "framework/services/analytics/IAnalyticsProvider.h"
#include "framework/services/telemetry/IBiGameEventSystem.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/Time.h"

namespace framework {

using platform::serial::Json;

int32_t CallBase::_callCounter = 0;

void CallBase::Describe(platform::serial::Fields<CallBase>& f) {
  f("result", &CallBase::result);
  f("errorCode", &CallBase::errorCode);
}

// Looks at the last path segment only, case-sensitively: "/InBox/Refresh" gives "Refresh" and
// true, "/InBox/Claim" gives "Claim" and false, and "echo" has no slash and is compared whole.
// Resendable relies on this, so a new command that changes state must not have a last segment
// starting with one of these prefixes, or it could be sent twice.
bool CallBase::IsReadingCommand(std::string_view command) {
  const size_t slash = command.find_last_of('/');
  const std::string_view last = slash == std::string_view::npos ? command : command.substr(slash + 1);
  for (std::string_view prefix : {"Refresh", "Get", "Find"})
    if (last.starts_with(prefix)) return true;
  for (std::string_view name : {"echo", "Login", "Info", "CheckLink", "SendEvents", "SendEventsAnonymous"})
    if (last == name) return true;
  return false;
}

void CallBase::Inject(platform::di::Container& container) {
  // A service that is not bound stays null, so each use below has to check for it.
  _webCallEngine = container.TryResolve<IWebCallEngine>();
  _gameSettings = container.TryResolve<GameSettings>();
  _kernelSettings = container.TryResolve<KernelSettings>();
  _analyticsProvider = container.TryResolve<IAnalyticsProvider>();
  _messageBus = container.TryResolve<IMessageBusGlobalSubscriber>();
  _serverTime = container.TryResolve<ServerTimeController>();
  _json = container.TryResolve<IJsonSystem>();
  _biGameEventSystem = container.TryResolve<IBiGameEventSystem>();
  _serverCallEventsListener = container.TryResolve<IServerCallEventsListener>();
  // Runs last so that a call class can already use the services when it sets its command and
  // parameters.
  OnInject();
}

void CallBase::SetParameter(std::string_view parameter, Json value) {
  for (auto& member : platform::serial::Members(callParameters)) {
    if (member.first == parameter) {
      member.second = std::move(value);
      return;
    }
  }
  platform::serial::AppendMember(callParameters, std::string(parameter), std::move(value));
}

void CallBase::AddParameter(std::string_view parameter, std::string value) {
  SetParameter(parameter, Json(std::move(value)));
}
void CallBase::AddParameter(std::string_view parameter, bool value) { SetParameter(parameter, Json(value)); }
void CallBase::AddParameter(std::string_view parameter, int32_t value) { SetParameter(parameter, Json(value)); }
void CallBase::AddParameter(std::string_view parameter, float value) {
  SetParameter(parameter, platform::serial::Write(value));
}
void CallBase::AddParameter(std::string_view parameter, double value) { SetParameter(parameter, Json(value)); }

void CallBase::Call(Action actionOnOk, Action actionOnFail) {
  AddParameter("version", _gameSettings ? _gameSettings->APP_VERSION : GameSettings{}.APP_VERSION);
  AddParameter("protocol_version", 2);
  AddParameter("os", "ANDROID");
  // The counter makes calls sent at the same moment differ: at 12.5 seconds with a counter of 3
  // this sends 15.5, and the next call sends 16.5.
  AddParameter("ts", static_cast<float>(platform::Time::TimeSinceStart()) + static_cast<float>(_callCounter));
  ++_callCounter;
  AddParameter("time_zone_diff", ServerTimeController::GetHoursDifferenceWithServer());
  AddTelemetryParameters();
  _actionOnOk = std::move(actionOnOk);
  _actionOnFail = std::move(actionOnFail);
  if (_serverCallEventsListener) _serverCallEventsListener->OnServerCallStart(*this);
  if (!_webCallEngine) throw platform::MisuseError("#Server# " + command + " was sent without a call engine");
  // shared_from_this needs the call to be owned by a shared_ptr already; a call on the stack would
  // throw here.
  _webCallEngine->AddNewCall(shared_from_this());
}

void CallBase::AddTelemetryParameters() {
  IBiGameEventSystem* events = _biGameEventSystem.get();
  if (!events || !ShouldSendBiGameEvents() || !events->SystemActive()) return;
  // While another call holds the sending flag, the queue is left alone and no events parameter is
  // added, so the same events do not travel twice. The player data below is still added.
  if (!events->SendingEvents()) {
    const std::string serialized = events->SerializedEvents().value_or("");
    AddParameter(EVENTS_PARAMETER, serialized);
    if (!serialized.empty()) {
      events->MarkEventsAsSending();
      events->SetSendingFlag(true);
      // Two marks, because they end at different times: the sending flag is given back as soon as
      // the result is processed, while _tookQueue stays set so that the ok step knows to clean the
      // events.
      _tookQueue = true;
      _holdsSendingFlag = true;
    }
  }
  const auto provider = events->DataProvider();
  if (!provider) return;
  const auto toText = [this](const auto& value) {
    return _json ? _json->SerializeObject(value) : platform::serial::WriteText(value);
  };
  AddParameter("current_goal", provider->GetCurrentGoal());
  AddParameter("current_subgoals", toText(provider->GetCurrentSubGoals()));
  AddParameter("ads_viewed", provider->GetAdsViewed());
  AddParameter("noads", provider->GetNoAds());
  AddParameter("current_resources", toText(provider->GetCurrentResources()));
  AddParameter("variant", provider->GetVariant());
}

void CallBase::ReleaseQueue() {
  // Only the call that set the shared flag may clear it. The mark is dropped first, so a second
  // release cannot clear a flag that another call has set since.
  if (!_holdsSendingFlag) return;
  _holdsSendingFlag = false;
  if (_biGameEventSystem) _biGameEventSystem->SetSendingFlag(false);
}

void CallBase::ReadReply(const Json& in, platform::serial::ReadContext& context) {
  platform::serial::Converter<CallBase>::Read(in, *this, context);
}

Json CallBase::ParametersAsText() const {
  Json copy = Json::object();
  for (const auto& [name, value] : platform::serial::Members(callParameters)) {
    std::string text;
    // Checked before the type, so a blanked key never shows its value, whatever its kind.
    // Otherwise true becomes "True", 2 becomes "2", and an object shows its type name if it has
    // one, else "Object".
    if (IsBlankedKey(name))
      text = "";
    else if (value.is_string())
      text = value.get_ref<const std::string&>();
    else if (value.is_boolean())
      text = value.get<bool>() ? "True" : "False";
    else if (value.is_number())
      text = value.dump();
    else if (const Json* type =
                 value.is_object() ? platform::serial::FindMember(value, platform::serial::TYPE_KEY) : nullptr)
      text = type->is_string() ? type->get<std::string>() : "Object";
    else
      text = value.is_array() ? "Array" : value.is_null() ? "Null" : "Object";
    platform::serial::AppendMember(copy, name, std::move(text));
  }
  BlankSecrets(copy);  // inside texts that hold JSON, too
  return copy;
}

void CallBase::SendResultError(const std::string& name) const {
  // Analytics must not change how the call ends.
  try {
    if (_analyticsProvider)
      _analyticsProvider->SendEvent(
          std::make_shared<ErrorEvent>(name, ErrorEvent::ESeverity::Warning, ParametersAsText().dump()));
  } catch (const std::exception& error) {
    platform::Log::Warning(std::string("#Server# The analytics copy of a refused call failed: ") + error.what());
  } catch (...) {
    platform::Log::Warning("#Server# The analytics copy of a refused call failed");
  }
}

void CallBase::Finish(eEnd end) {
  if (!_endHook) return;
  // The hook is moved out before it runs, so it is told once even if it leads back here.
  // Exceptions stop in this method because it is called from destructors, where one that escaped
  // would end the program.
  EndHook hook = std::move(_endHook);
  try {
    hook(*this, end);
  } catch (const std::exception& error) {
    platform::Log::Error(std::string("#Server# The end hook of ") + command + " failed: " + error.what());
  } catch (...) {
    platform::Log::Error("#Server# The end hook of " + command + " failed");
  }
}

void CallBase::ProcessResult() {
  if (HasEnded() || _deferred) return;
  // Released before any callback, so a call sent from a callback can take the queue.
  ReleaseQueue();
  std::shared_ptr<CallBase> self = shared_from_this();  // the callbacks may drop the last other owner
  if (result == RESULT_OK) {
    RunPath(eEnd::Ok);
    return;
  }
  if (errorCode == ErrorCodes::ResultSessionAnotherDevice) {
    if (_messageBus) _messageBus->Notify(OnCallAnotherDeviceError(self));
    SendResultError("RESULT 2 ANOTHER DEVICE SESSION");
    // Without kernel settings the call counts as blocked. A blocked call runs neither callback and
    // does not report to the listener as finished; only the end hook hears of it.
    const bool blocked = !_kernelSettings || _kernelSettings->BlockCallOnInvalidSession();
    if (blocked) {
      _ended = eEnd::Blocked;
      Finish(eEnd::Blocked);
      return;
    }
  } else {
    SendResultError("RESULT 2 ON CALL " + command);
  }
  RunPath(eEnd::Failed);
}

void CallBase::RunPath(eEnd end) {
  // Set before the callbacks, so they see the call as ended and a nested ProcessResult or Drop
  // does nothing.
  _ended = end;
  // The owner hears of the end even when a callback throws; a deferred call, once it ends.
  struct Tell {
    CallBase& call;
    eEnd end;
    ~Tell() {
      // The step has called DeferEnd, so the end is taken back and the hook waits for EndDeferred.
      if (call._deferred) call._ended = eEnd::None;
      else call.Finish(end);
    }
  } tell{*this, end};
  if (end == eEnd::Ok) OnTerminatedOk();
  else OnTerminatedFail();
}

void CallBase::EndDeferred(bool ok) {
  if (!_deferred) return;
  // Cleared first, so a second EndDeferred returns at once.
  _deferred = false;
  std::shared_ptr<CallBase> self = shared_from_this();
  const eEnd end = ok ? eEnd::Ok : eEnd::Failed;
  _ended = end;
  struct Tell {
    CallBase& call;
    eEnd end;
    ~Tell() { call.Finish(end); }
  } tell{*this, end};
  // Names the base step explicitly: a virtual call would enter the override that deferred the end
  // and start its work again.
  if (ok) CallBase::OnTerminatedOk();
  else OnTerminatedFail();
}

void CallBase::Drop() {
  // A deferred call is left alone too, since its reply has already arrived and EndDeferred will
  // end it.
  if (HasEnded() || _deferred) return;
  ReleaseQueue();
  _ended = eEnd::Dropped;
  Finish(eEnd::Dropped);
}

void CallBase::OnTerminatedOk() {
  // The events are cleaned before anyone is notified, so a call sent from a callback does not pick
  // up events the server already has.
  if (_tookQueue && _biGameEventSystem) _biGameEventSystem->CleanEvents();
  if (_messageBus) _messageBus->Notify(OnCallBaseOk(shared_from_this()));
  if (_serverCallEventsListener) _serverCallEventsListener->OnServerCallFinished(*this, true);
  if (_actionOnOk) _actionOnOk(*this);
}

void CallBase::OnTerminatedFail() {
  if (_serverCallEventsListener) _serverCallEventsListener->OnServerCallFinished(*this, false);
  if (_actionOnFail) _actionOnFail(*this);
}

void CallSessionBinded::Inject(platform::di::Container& container) {
  // Fetched before the base injection, so an OnInject override can already use the settings.
  _serverSettings = container.TryResolve<CoreServerSettings>();
  CallBase::Inject(container);
}

void CallSessionAtCreation::Inject(platform::di::Container& container) {
  const auto settings = container.TryResolve<CoreServerSettings>();
  CallBase::Inject(container);
  // Read once, here: a later change of session does not reach this call. Without settings an empty
  // text is sent.
  AddParameter("session", settings ? settings->session() : std::string());
}

void CallSessionBinded::Call(Action actionOnOk, Action actionOnFail) {
  // Read at sending time instead, so a session opened after the call was created is the one that
  // goes out.
  AddParameter("session", _serverSettings ? _serverSettings->session() : std::string());
  CallBase::Call(std::move(actionOnOk), std::move(actionOnFail));
}

}  // namespace framework
