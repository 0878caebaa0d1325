/*
 * Turns each support-chat call into a record in `calls` and shows or sends nothing itself, while
 * Raise carries events the other way, to the listeners. The state belongs to the one instance
 * Shared returns, so it lasts from one use to the next until Reset.
 */
#include "platform/sdk/supportchat/SupportChatSdk.h"

#include "platform/sdk/push/PushMessaging.h"

namespace platform::sdk {

SupportChatSdk& SupportChatSdk::Shared() {
  static SupportChatSdk sdk;
  return sdk;
}

void SupportChatSdk::Install(const std::string& appId, const std::string& domain, const serial::Json& config) {
  // The other calls do not look at this flag and are recorded even before Install.
  _installed = true;
  calls.Record("Install", {{"appId", appId}, {"domain", domain}, {"config", config.dump()}});
}

void SupportChatSdk::Login(const serial::Json& user) { calls.Record("Login", {{"user", user.dump()}}); }

void SupportChatSdk::RegisterPushToken(const std::string& token) {
  calls.Record("RegisterPushToken", {{"token", TokenTail(token)}});
}

void SupportChatSdk::HandlePush(const serial::Json& data) { calls.Record("HandlePush", {{"data", data.dump()}}); }

void SupportChatSdk::ShowConversation(const serial::Json& config) {
  calls.Record("ShowConversation", {{"config", config.dump()}});
}

void SupportChatSdk::ShowFAQs(const serial::Json& config) { calls.Record("ShowFAQs", {{"config", config.dump()}}); }

void SupportChatSdk::ShowFAQSection(const std::string& section, const serial::Json& config) {
  calls.Record("ShowFAQSection", {{"section", section}, {"config", config.dump()}});
}

void SupportChatSdk::Raise(Event event, const std::string& detail) { _listeners.Invoke(event, detail); }

// Drops the listeners too, so they must be added again afterwards.
void SupportChatSdk::Reset() {
  _installed = false;
  _listeners.Clear();
  calls.Clear();
}

}  // namespace platform::sdk
