#pragma once
// Stand-in of the platform's game service: its local player signs in, has a platform user
// id and hands out one-time codes that the game server redeems with the platform to learn
// who the player is. Sign-in behaviour: Answer signs in; Fail fails with the reason;
// Refuse is the player cancelling (the reason is the platform's text); Late signs in N
// frames later; Never leaves the request unanswered.
//
// Achievements: the game service holds those defined on it; loading plays `achievements`
// (Answer lists them; anything else answers no list), and each report or increment plays
// `reports` (Answer accepts it; anything else refuses it and changes nothing). A report
// sets the percentage (the larger one stays), an increment adds steps of the
// achievement's total. Only a signed-in player's requests reach the service. Requests are
// recorded (service "game service").
//
// Everything but RedeemServerAuthCode is main-thread only; a server redeems from its own
// thread.
#include <functional>
#include <mutex>
#include <optional>
#include <map>
#include <string>
#include <vector>

#include "platform/sdk/ScriptedBehaviour.h"
#include "platform/sdk/SdkCallLog.h"

namespace platform::sdk {

struct PlatformAchievement {
  std::string id;
  double percentCompleted = 0;
  bool completed = false;
};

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

  // The game service's achievements, as the game's makers defined them; `totalSteps` is
  // what an increment counts toward.
  void DefineAchievement(std::string id, int totalSteps = 100);
  void LoadAchievements(std::function<void(std::optional<std::vector<PlatformAchievement>>)> done);
  void ReportProgress(const std::string& id, double percent, std::function<void(bool)> done);
  void IncrementAchievement(const std::string& id, int steps, std::function<void(bool)> done);

  ScriptedBehaviour behaviour;
  ScriptedBehaviour achievements;
  ScriptedBehaviour reports;
  SdkCallLog calls{"game service"};

  // Signed out, the default id, no codes, an empty script answering every request; for
  // tests.
  void Reset();

 private:
  std::string _userId = DEFAULT_USER_ID;
  bool _signedIn = false;

  struct Achievement {
    PlatformAchievement state;
    int totalSteps = 100;
    int steps = 0;
  };
  Achievement* FindAchievement(const std::string& id);
  void Accept(std::function<void()> change, std::function<void(bool)> done);
  std::vector<Achievement> _achievements;

  std::mutex _codesMutex;
  std::map<std::string, std::string> _codes;  // code -> user id, guarded
};

}  // namespace platform::sdk
