/*
 * Takes each token from the service's handler through OnTokenReceived and NeedsUpload to Upload,
 * and records the server's answer in Preferences for the next comparison. Call SetCalls and
 * SetAppVersion before InitializePushManager, because a token can be delivered while the handlers
 * are being added.
 */
#include "framework/services/push/PushTokenClient.h"

#include <exception>

#include "framework/server/account/AccountCalls.h"
#include "framework/server/engine/CallFactory.h"
#include "platform/core/Log.h"
#include "platform/sdk/push/PushMessaging.h"
#include "platform/system/Application.h"
#include "platform/system/Preferences.h"

namespace framework {

PushTokenClient::PushTokenClient(std::string logPrefix, bool announce) : _prefix(std::move(logPrefix)), _announce(announce) {}

void PushTokenClient::InitializePushManager(platform::sdk::PushMessaging& service) {
  if (_initialized) return;
  try {
    // The service hands the current token to a new handler at once: the flag is set first,
    // so that delivery cannot register again.
    _initialized = true;
    _onToken = service.AddTokenReceived([this](const std::string& token) { OnTokenReceived(token); });
    _onMessage = service.AddMessageReceived([this](const platform::sdk::PushMessage& m) { OnMessageReceived(m); });
    if (_announce) platform::Log::Info(_prefix + "Initialization complete");
  } catch (const std::exception& e) {
    // If the first handler was added and the second threw, clearing both connections keeps the
    // next attempt from holding the first one twice.
    _initialized = false;
    _onToken = {};
    _onMessage = {};
    platform::Log::Error(_prefix + "Error while initializing firebase service: " + e.what());
  }
}

void PushTokenClient::Teardown() {
  _onToken = {};
  _onMessage = {};
  _initialized = false;
}

bool PushTokenClient::NeedsUpload(const std::string& token, float appVersion) {
  const auto& prefs = platform::Preferences::Current();
  const std::string last = prefs.GetString(LAST_TOKEN_KEY, "");
  // A token stored with version 2.0 goes up again under 2.5 even though it is unchanged. The
  // default of -1 stands for no stored version.
  return last.empty() || last != token || prefs.GetFloat(LAST_TOKEN_VERSION, -1) != appVersion;
}

void PushTokenClient::OnTokenReceived(const std::string& token) {
  platform::Log::Info(_prefix + "Received Registration Token: " + platform::sdk::TokenTail(token));
  if (!token.empty() && NeedsUpload(token, _appVersion)) Upload(token);
}

void PushTokenClient::OnMessageReceived(const platform::sdk::PushMessage& message) {
  platform::Log::Info(_prefix + "Received a new message from: " + message.From);
}

void PushTokenClient::Upload(const std::string& token) {
  if (!_calls) {
    platform::Log::Error(_prefix + "no call factory: the token is not uploaded");
    return;
  }
  auto call = _calls->Create<CallUserUpdateToken>();
  if (!call) return;
  call->language(platform::Application::SystemLanguage());
  call->token(token);
  // The callbacks hold copies and not the client, so an answer that arrives after the client is
  // gone can still be recorded, with the version current when the upload was made.
  const float version = _appVersion;
  call->Call(
      [token, version](CallBase&) {
        auto& prefs = platform::Preferences::Current();
        prefs.SetFloat(LAST_TOKEN_VERSION, version);
        prefs.SetString(LAST_TOKEN_KEY, token);
        prefs.Save();
      },
      [](CallBase&) {
        auto& prefs = platform::Preferences::Current();
        // The stored version stays. A missing token alone is enough for NeedsUpload to return
        // true.
        prefs.DeleteKey(LAST_TOKEN_KEY);
        prefs.Save();
      });
}

}  // namespace framework
