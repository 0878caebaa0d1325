#pragma once
// Stand-in of the platform's game service: its local player signs in, has a platform user
// id and hands out one-time codes that the game server redeems with the platform to learn
// who the player is. Sign-in behaviour: Answer signs in; Fail fails with the reason;
// Refuse is the player cancelling (the reason is the platform's text); Late signs in N
// frames later; Never leaves the request unanswered.
//
// Everything but RedeemServerAuthCode is main-thread only; a server redeems from its own
// thread.
#include <functional>
#include <mutex>
#include <optional>
#include <map>
#include <string>

#include "platform/sdk/ScriptedBehaviour.h"

namespace platform::sdk {

class PlatformSignIn {
 public:
  // success, and the platform user id or the platform's error text
  using Done = std::function<void(bool success, const std::string& info)>;

  static constexpr const char* DEFAULT_USER_ID = "g-local-player-0001";

  // The device's one game service.
  static PlatformSignIn& Shared();

  void Authenticate(Done done);
  bool IsAuthenticated() const { return _signedIn; }
  // The platform user id while signed in, else empty.
  std::string UserId() const { return _signedIn ? _userId : std::string(); }
  // The platform keeps the player signed in; this only forgets it here.
  void SignOut() { _signedIn = false; }

  // A fresh one-time code for the game server while signed in, else empty.
  std::string ServerAuthCode();
  // The platform's side: the user id a code was issued to, once; none for a code it never
  // issued or that was redeemed already. Any thread.
  std::optional<std::string> RedeemServerAuthCode(const std::string& code);

  // The id the local player signs in with.
  void SetUserId(std::string id) { _userId = std::move(id); }

  ScriptedBehaviour behaviour;

  // Signed out, the default id, no codes, an empty script answering every request; for
  // tests.
  void Reset();

 private:
  std::string _userId = DEFAULT_USER_ID;
  bool _signedIn = false;

  std::mutex _codesMutex;
  std::map<std::string, std::string> _codes;  // code -> user id, guarded
};

}  // namespace platform::sdk
