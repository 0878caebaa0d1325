#pragma once
// One component's side of push messaging: registering its handlers with the service once
// (again only after a failure or a teardown), and uploading each token the game server
// does not hold yet. A token goes up when none was accepted yet, when it differs from the
// one accepted last, or when the app version changed since; an accepted upload keeps the
// token and the version, a failed one forgets the token so the next delivery tries again.
// Tokens are logged by their last four characters only. Main thread only.
#include <memory>
#include <string>

#include "platform/core/Connection.h"

namespace platform::sdk {
class PushMessaging;
struct PushMessage;
}  // namespace platform::sdk

namespace framework {

class CallFactory;

class PushTokenClient {
 public:
  static constexpr const char* LAST_TOKEN_KEY = "last_token";
  static constexpr const char* LAST_TOKEN_VERSION = "last_token_version";

  // `logPrefix` starts every line ("#firebase# "); `announce` logs a completed registration.
  PushTokenClient(std::string logPrefix, bool announce);

  void SetCalls(std::shared_ptr<CallFactory> calls) { _calls = std::move(calls); }
  void SetAppVersion(float version) { _appVersion = version; }

  // Adds the token and message handlers unless they are added; an error of the service is
  // logged and leaves them off, so the next call tries again.
  void InitializePushManager(platform::sdk::PushMessaging& service);
  bool Registered() const { return _initialized; }
  // Removes the handlers.
  void Teardown();

  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const platform::sdk::PushMessage& message);

  static bool NeedsUpload(const std::string& token, float appVersion);

 private:
  void Upload(const std::string& token);

  std::string _prefix;
  bool _announce = false;
  bool _initialized = false;
  float _appVersion = 0;
  std::shared_ptr<CallFactory> _calls;
  platform::Connection _onToken;
  platform::Connection _onMessage;
};

}  // namespace framework
