/*
 * Turns the call engine's bus events into analytics events and, for server and proxy errors, into
 * assertions as well. Inject resolves the collaborators, Initialize subscribes the five handlers
 * and Dispose removes them, so Inject has to run first. A handler works from its event alone and
 * goes without a collaborator that did not resolve. The debug entry further down is separate: it
 * parses a reply text handed to it and keeps the two codes found there.
 */
#include "framework/server/engine/WebCallJsonEngineEventsHandler.h"

#include <cctype>
#include <charconv>
#include <map>
#include <vector>

#include "framework/kernel/bus/IMessageBus.h"
#include "framework/server/ErrorCodes.h"
#include "framework/server/JsonSystem.h"
#include "framework/server/SecretBlanking.h"
#include "framework/server/assertion/IAssertionSystem.h"
#include "framework/server/engine/CallBase.h"
#include "framework/server/engine/WebCallJsonEngine.h"
#include "framework/services/analytics/IAnalyticsProvider.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"

namespace framework {
namespace {

using Categories = std::vector<std::string>;

std::string CommandOf(const std::shared_ptr<CallBase>& call) { return call ? call->command : std::string(); }

// The event's own message wins. Otherwise the stored exception is rethrown, since an exception_ptr
// can only be looked into by catching it. No exception, or one not derived from std::exception,
// ends at "unknown error".
std::string ExceptionText(const CallClientErrorEvent& e) {
  if (!e.Message.empty()) return e.Message;
  try {
    if (e.Exception) std::rethrow_exception(e.Exception);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
  }
  return "unknown error";
}

}  // namespace

std::string WebCallJsonEngineEventsHandler::CallName(std::string_view command) {
  std::string name;
  name.reserve(command.size());
  // toupper is undefined for negative values, so a char goes through unsigned char first. A slash
  // at the front has become "_" by the time the next line looks, so it is dropped too: "/a" gives
  // "A".
  for (char c : command) name += c == '/' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (!name.empty() && name.front() == '_') name.erase(0, 1);
  return name;
}

bool WebCallJsonEngineEventsHandler::IsQuietCode(int32_t errorCode) {
  return WebCallJsonEngine::IsSuccessCode(errorCode) || errorCode == ErrorCodes::SocialNetworkLinkNone ||
         errorCode == ErrorCodes::SocialNetworkLinkAlreadyExists ||
         errorCode == ErrorCodes::SocialNetworkLinkDoesNotExist;
}

void WebCallJsonEngineEventsHandler::Inject(platform::di::Container& container) {
  _messageBus = container.TryResolve<IMessageBusGlobalSubscriber>();
  _analyticsProvider = container.TryResolve<IAnalyticsProvider>();
  _jsonSystem = container.TryResolve<IJsonSystem>();
  _assertion = container.TryResolve<IAssertionSystem>();
}

void WebCallJsonEngineEventsHandler::Initialize() {
  // The flag makes a second Initialize do nothing, so no handler is subscribed twice and no event
  // is counted double. Without a bus it stays false, and Dispose then has nothing to undo.
  if (!_messageBus || _subscribed) return;
  _subscribed = true;
  using H = WebCallJsonEngineEventsHandler;
  _messageBus->SubscribeToGlobalBus<CallStartedEvent>(this, &H::OnCallStarted);
  _messageBus->SubscribeToGlobalBus<CallSuccessEvent>(this, &H::OnCallSuccess);
  _messageBus->SubscribeToGlobalBus<CallServerErrorEvent>(this, &H::OnCallServerError);
  _messageBus->SubscribeToGlobalBus<CallClientErrorEvent>(this, &H::OnCallClientError);
  _messageBus->SubscribeToGlobalBus<CallProxyErrorEvent>(this, &H::OnCallProxyError);
}

void WebCallJsonEngineEventsHandler::Dispose() {
  if (!_messageBus || !_subscribed) return;
  _subscribed = false;
  using H = WebCallJsonEngineEventsHandler;
  // These five pairs have to mirror the ones in Initialize: an event added there and not here
  // would leave the bus holding a handler of a disposed object.
  _messageBus->UnSubscribeFromGlobalBus<CallStartedEvent>(this, &H::OnCallStarted);
  _messageBus->UnSubscribeFromGlobalBus<CallSuccessEvent>(this, &H::OnCallSuccess);
  _messageBus->UnSubscribeFromGlobalBus<CallServerErrorEvent>(this, &H::OnCallServerError);
  _messageBus->UnSubscribeFromGlobalBus<CallClientErrorEvent>(this, &H::OnCallClientError);
  _messageBus->UnSubscribeFromGlobalBus<CallProxyErrorEvent>(this, &H::OnCallProxyError);
}

void WebCallJsonEngineEventsHandler::OnCallStarted(const CallStartedEvent& e) {
  // Name and parameters both come from the call, so a start event without one is dropped. The
  // other handlers go on with an empty command instead.
  if (!_analyticsProvider || !e.Call) return;
  // Blanking changes the document in place, so it works on a copy and the call keeps its real
  // parameters.
  platform::serial::Json sent = e.Call->callParameters;
  BlankSecrets(sent);
  const std::string text = _jsonSystem ? _jsonSystem->SerializeObject(sent) : platform::serial::WriteText(sent);
  _analyticsProvider->SendEvent(std::make_shared<DesignEvent>(
      CallName(e.Call->command), std::map<std::string, std::string>{{"Sent", text}},
      Categories{"Server", "Calls", "Started"}));
}

void WebCallJsonEngineEventsHandler::OnCallSuccess(const CallSuccessEvent& e) {
  if (!_analyticsProvider) return;
  _analyticsProvider->SendEvent(std::make_shared<DesignEvent>(
      CallName(CommandOf(e.Call)), std::map<std::string, std::string>{{"Received", BlankedText(e.Reply)}},
      Categories{"Server", "Calls", "Success"}));
}

void WebCallJsonEngineEventsHandler::OnCallClientError(const CallClientErrorEvent& e) {
  if (!_analyticsProvider) return;
  const std::string command = CommandOf(e.Call);
  // Blanked once and used in both events below. The error event carries the command as it is, the
  // design event its call name: CLIENT_ERROR_echo next to ECHO.
  const std::string reply = BlankedText(e.Reply);
  // A C++ exception carries no stack trace: its place stays empty.
  _analyticsProvider->SendEvent(std::make_shared<ErrorEvent>(
      "CLIENT_ERROR_" + command, ErrorEvent::ESeverity::Critical,
      "Client failed to process reply for call " + command + ".\nException:" + ExceptionText(e) +
          "\nStack Trace:\n\nReply:\n" + reply));
  _analyticsProvider->SendEvent(std::make_shared<DesignEvent>(
      CallName(command), std::map<std::string, std::string>{{"Received", reply}},
      Categories{"Server", "Calls", "Client Critical Failure"}));
}

void WebCallJsonEngineEventsHandler::OnCallServerError(const CallServerErrorEvent& e) {
  // Stands before the assertion as well as the analytics, so a quiet code raises neither.
  if (IsQuietCode(e.ErrorCode)) return;
  const std::string command = CommandOf(e.Call);
  // Any code other than 0 fails this comparison, which is what reports the refusal. It comes
  // before the provider check, so the assertion is made even without analytics.
  if (_assertion)
    _assertion->IsEqual(0, e.ErrorCode, "Server call " + command + " failed with error " + e.ErrorId + ".",
                        EErrorMode::OnFalse);
  if (!_analyticsProvider) return;
  // Here the error gives the event its name, and the call name moves to the last category.
  _analyticsProvider->SendEvent(std::make_shared<DesignEvent>(
      ErrorCodesInverse::GetStringFromCode(e.ErrorCode, "Unknown"),
      std::map<std::string, std::string>{{"Received", BlankedText(e.Reply)}},
      Categories{"Server", "Calls", "Server Failure", CallName(command)}));
}

void WebCallJsonEngineEventsHandler::OnCallProxyError(const CallProxyErrorEvent& e) {
  const std::string command = CommandOf(e.Call);
  if (_assertion)
    _assertion->IsEqual(0, e.ErrorCode, "Server call " + command + " failed due to proxy or ISP error.",
                        EErrorMode::OnFalse);
  if (!_analyticsProvider) return;
  _analyticsProvider->SendEvent(std::make_shared<DesignEvent>(
      "PROXY_ERROR", std::map<std::string, std::string>{{"Received", e.Reply}},
      Categories{"Server", "Calls", "Proxy Error", CallName(command)}));
}

// Takes over both codes or neither. {"result":1,"errorCode":"99"} sets 1 and 99, while
// {"result":1,"errorCode":"x"} leaves both as they were and logs a warning. A missing member keeps
// its present value and is no error.
void ServerCallDebugEntry::response(std::string text) {
  _response = std::move(text);
  platform::serial::Json parsed;
  const platform::serial::Result read = platform::serial::ParseText(_response, parsed);
  // Doubles as the failure flag: empty means that nothing has gone wrong so far.
  std::string why = read.ok() ? std::string() : read.error();
  auto wholeNumber = [&why](const platform::serial::Json& value, int32_t& out) {
    if (value.is_number_integer()) {
      out = value.get<int32_t>();
      return true;
    }
    if (value.is_string()) {
      const std::string& digits = value.get_ref<const std::string&>();
      const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
      // The whole string has to be used up. For "12a" from_chars succeeds but stops at the "a", so
      // the text is refused; an empty string fails with an error.
      if (error == std::errc() && end == digits.data() + digits.size()) return true;
    }
    why = "not a whole number: " + value.dump();
    return false;
  };
  if (why.empty() && parsed.is_object()) {
    // Read into locals, because a refused "12a" has already written 12 to its target, and because
    // "result" may be read before "errorCode" turns out bad.
    int32_t result = resultCode;
    int32_t error = errorCode;
    const platform::serial::Json* resultMember = platform::serial::FindMember(parsed, "result");
    const platform::serial::Json* errorMember = platform::serial::FindMember(parsed, "errorCode");
    if ((!resultMember || wholeNumber(*resultMember, result)) && (!errorMember || wholeNumber(*errorMember, error))) {
      resultCode = result;
      errorCode = error;
      return;
    }
  }
  if (why.empty()) return;  // valid JSON that is not an object: nothing to read
  platform::Log::Warning("Unable to deserialize server reply:\n" + BlankedText(_response) + "\nException: " + why);
}

ServerCallDebugModel& ServerCallDebugModel::instance() {
  // Built on the first call and shared by every caller after that.
  static ServerCallDebugModel model;
  return model;
}

}  // namespace framework
