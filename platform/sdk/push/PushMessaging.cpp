/*
 * Answers dependency checks and handler registrations from two scripts and passes tokens and
 * messages on to the handlers. Both Add methods play the registration script before they store the
 * handler, so a refused one leaves only its call record behind. The current token is shared state:
 * SetToken replaces it, and a handler added later starts with the newest one.
 */
#include "platform/sdk/push/PushMessaging.h"

namespace platform::sdk {

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "UnavailableOther";
}

std::string TokenTail(std::string_view token) {
  // A token of four characters or fewer is shown whole: "abc" gives "…abc", while the default
  // token gives "…0001".
  return "…" + std::string(token.size() > 4 ? token.substr(token.size() - 4) : token);
}

PushMessaging& PushMessaging::Shared() {
  static PushMessaging service;
  return service;
}

void PushMessaging::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  calls.Record("CheckAndFixDependencies");
  auto answer = [done](DependencyStatus status) {
    if (done) done(status);
  };
  dependencies.Play({[answer] { answer(DependencyStatus::Available); },
                     [answer](const std::string&) { answer(DependencyStatus::UnavailableOther); },
                     [answer](const std::string&) { answer(DependencyStatus::UnavailableMissing); }});
}

void PushMessaging::Register() {
  const Behaviour behaviour = registration.Next();
  if (behaviour.kind == Behaviour::Kind::Fail || behaviour.kind == Behaviour::Kind::Refuse)
    throw SdkError(behaviour.reason.empty() ? "registration failed" : behaviour.reason);
}

Connection PushMessaging::AddTokenReceived(TokenHandler handler) {
  calls.Record("AddTokenReceived");
  Register();
  // Copied before the move below gives the handler away. Calling the copy directly hands the
  // current token to the new handler alone; the earlier ones are not told again.
  TokenHandler first = handler;
  Connection connection = _tokenHandlers.Add(std::move(handler));
  calls.Record("TokenReceived", {{"token", TokenTail(_token)}});
  first(_token);
  return connection;
}

Connection PushMessaging::AddMessageReceived(MessageHandler handler) {
  calls.Record("AddMessageReceived");
  Register();
  return _messageHandlers.Add(std::move(handler));
}

void PushMessaging::SetToken(std::string token) {
  _token = std::move(token);
  calls.Record("TokenReceived", {{"token", TokenTail(_token)}});
  const std::string copy = _token;  // a handler may set another
  _tokenHandlers.Invoke(copy);
}

void PushMessaging::Deliver(const PushMessage& message) {
  calls.Record("MessageReceived", {{"from", message.From}});
  _messageHandlers.Invoke(message);
}

void PushMessaging::Reset() {
  _token = DEFAULT_TOKEN;
  _tokenHandlers.Clear();
  _messageHandlers.Clear();
  dependencies.Reset();
  // With Answer as the default, a check that no test scripted succeeds.
  dependencies.SetDefault(Behaviour::Answer());
  registration.Reset();
  registration.SetDefault(Behaviour::Answer());
  calls.Clear();
}

}  // namespace platform::sdk
