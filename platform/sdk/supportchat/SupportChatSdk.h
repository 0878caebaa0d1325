#pragma once
// Stand-in of the support-chat SDK: install with the app's ids and options, a user login,
// the push token and push messages handed on, and its screens. Every call is recorded
// (service "support chat"; maps as compact JSON, the push token by its last four
// characters); the SDK's own notifications (a session began, unread messages, ...) are
// raised by tests through Raise. Main thread only.
#include <functional>
#include <string>

#include "platform/core/Connection.h"
#include "platform/core/ListenerList.h"
#include "platform/sdk/SdkCallLog.h"
#include "platform/serial/Json.h"

namespace platform::sdk {

class SupportChatSdk {
 public:
  enum class Event { SessionBegan, SessionEnded, ConversationEnded, UnreadMessagesCount, ConversationActive };
  using Listener = std::function<void(Event event, const std::string& detail)>;

  static SupportChatSdk& Shared();

  void Install(const std::string& appId, const std::string& domain, const serial::Json& config);
  void Login(const serial::Json& user);
  void RegisterPushToken(const std::string& token);
  void HandlePush(const serial::Json& data);
  void ShowConversation(const serial::Json& config);
  void ShowFAQs(const serial::Json& config);
  void ShowFAQSection(const std::string& section, const serial::Json& config);

  Connection AddListener(Listener listener) { return _listeners.Add(std::move(listener)); }
  // The SDK telling its listeners.
  void Raise(Event event, const std::string& detail = {});

  bool Installed() const { return _installed; }

  SdkCallLog calls{"support chat"};
  void Reset();

 private:
  bool _installed = false;
  ListenerList<Event, const std::string&> _listeners;
};

}  // namespace platform::sdk
