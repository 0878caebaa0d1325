#pragma once
// Stand-in of the push-messaging service and the dependency check of its core library.
//
// The check plays `dependencies`: Answer is Available, Fail is UnavailableOther, Refuse is
// UnavailableMissing, Late answers Available N frames later, Never leaves it unanswered.
// A token handler added is handed the current token at once (the service delivers it to
// every new handler) and again at each SetToken. Adding a handler plays `registration`:
// Fail and Refuse throw SdkError, as the service's call throws; anything else registers.
// Calls are recorded with the token's last four characters only. Main thread only.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Connection.h"
#include "platform/core/ListenerList.h"
#include "platform/sdk/ScriptedBehaviour.h"
#include "platform/sdk/SdkCallLog.h"

namespace platform::sdk {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

struct PushMessage {
  std::string From;
  std::map<std::string, std::string> Data;
};

// "…" and the last four characters: the form a token may be logged in.
std::string TokenTail(std::string_view token);

class PushMessaging {
 public:
  using TokenHandler = std::function<void(const std::string& token)>;
  using MessageHandler = std::function<void(const PushMessage& message)>;

  static constexpr const char* DEFAULT_TOKEN = "local-push-token-0001";

  static PushMessaging& Shared();

  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done);

  Connection AddTokenReceived(TokenHandler handler);
  Connection AddMessageReceived(MessageHandler handler);

  const std::string& Token() const { return _token; }
  // A new token, handed to every token handler.
  void SetToken(std::string token);
  // A message arriving from the service.
  void Deliver(const PushMessage& message);

  ScriptedBehaviour dependencies;
  ScriptedBehaviour registration;
  SdkCallLog calls{"push"};

  // The default token, no handlers, answering every request; for tests.
  void Reset();

 private:
  void Register();

  std::string _token = DEFAULT_TOKEN;
  ListenerList<const std::string&> _tokenHandlers;
  ListenerList<const PushMessage&> _messageHandlers;
};

}  // namespace platform::sdk
