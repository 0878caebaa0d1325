/*
 * Keeps the local player's sign-in state, one-time server codes and achievements, while scripts
 * decide how requests end. The signed-in flag gates the rest: without it there is no code, no
 * achievement list and no change of progress. For achievements the flag is tested when the answer
 * plays, not when the request is made. The codes have their own mutex because they may be redeemed
 * from another thread.
 */
#include "platform/sdk/signin/PlatformSignIn.h"

#include <algorithm>

#include "platform/crypto/Crypto.h"

namespace platform::sdk {

PlatformSignIn& PlatformSignIn::Shared() {
  static PlatformSignIn service;
  return service;
}

void PlatformSignIn::Authenticate(Done done) {
  auto signIn = [this, done] {
    // Set before the callback runs, so the callback can already ask for a server code. The id is
    // read at this point too, so a late answer carries the one set by then.
    _signedIn = true;
    if (done) done(true, _userId);
  };
  auto notSignedIn = [done](const std::string& reason) {
    if (done) done(false, reason);
  };
  behaviour.Play({signIn, notSignedIn, notSignedIn});
}

std::string PlatformSignIn::ServerAuthCode() {
  if (!_signedIn) return {};
  // Sixteen random bytes make 32 hex digits. They are drawn before the lock, which is then held
  // only for the insertion.
  std::string code = crypto::ToHex(crypto::RandomBytes(16));
  std::lock_guard lock(_codesMutex);
  // The code is bound to the id of this moment; a later SetUserId does not change what it redeems
  // to.
  _codes.emplace(code, _userId);
  return code;
}

std::optional<std::string> PlatformSignIn::RedeemServerAuthCode(const std::string& code) {
  // One lock covers both the search and the removal, so two threads with the same code cannot both
  // get the user.
  std::lock_guard lock(_codesMutex);
  auto it = _codes.find(code);
  if (it == _codes.end()) return std::nullopt;
  std::string user = std::move(it->second);
  _codes.erase(it);
  return user;
}

void PlatformSignIn::DefineAchievement(std::string id, int totalSteps) {
  Achievement achievement;
  achievement.state.id = std::move(id);
  // At least one step, because IncrementAchievement divides by this total.
  achievement.totalSteps = std::max(1, totalSteps);
  _achievements.push_back(std::move(achievement));
}

// The first match wins if an id was defined twice. The pointer holds only until the list grows or
// is cleared.
PlatformSignIn::Achievement* PlatformSignIn::FindAchievement(const std::string& id) {
  for (Achievement& a : _achievements)
    if (a.state.id == id) return &a;
  return nullptr;
}

void PlatformSignIn::LoadAchievements(std::function<void(std::optional<std::vector<PlatformAchievement>>)> done) {
  calls.Record("LoadAchievements");
  auto none = [done](const std::string&) {
    if (done) done(std::nullopt);
  };
  achievements.Play({[this, done] {
                       if (!done) return;
                       // No list means the player is signed out; a signed-in player with nothing
                       // defined gets an empty list instead.
                       if (!_signedIn) return done(std::nullopt);
                       std::vector<PlatformAchievement> list;
                       for (const Achievement& a : _achievements) list.push_back(a.state);
                       done(std::move(list));
                     },
                     none, none});
}

void PlatformSignIn::Accept(std::function<void()> change, std::function<void(bool)> done) {
  auto refused = [done](const std::string&) {
    if (done) done(false);
  };
  reports.Play({[this, change, done] {
                  // Tested as the answer plays, so a player who signs out before a late answer is
                  // refused and nothing changes.
                  const bool ok = _signedIn;
                  if (ok) change();
                  if (done) done(ok);
                },
                refused, refused});
}

void PlatformSignIn::ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) {
  calls.Record("ReportProgress", {{"id", id}, {"percent", std::to_string(percent)}});
  Achievement* achievement = FindAchievement(id);
  if (!achievement) {
    if (done) done(false);
    return;
  }
  Accept(
      [this, id, percent] {
        // Looked up again by id, because a late answer may come after the list has grown or been
        // reset, when the pointer found above would no longer hold.
        if (Achievement* a = FindAchievement(id)) {
          // The larger value stays and is then clamped: 60 after 80 leaves 80, and 120 becomes
          // 100.
          a->state.percentCompleted = std::clamp(std::max(a->state.percentCompleted, percent), 0.0, 100.0);
          a->state.completed = a->state.percentCompleted >= 100;
        }
      },
      std::move(done));
}

void PlatformSignIn::IncrementAchievement(const std::string& id, int steps, std::function<void(bool)> done) {
  calls.Record("IncrementAchievement", {{"id", id}, {"steps", std::to_string(steps)}});
  if (!FindAchievement(id)) {
    if (done) done(false);
    return;
  }
  Accept(
      [this, id, steps] {
        if (Achievement* a = FindAchievement(id)) {
          // With 3 of 5 steps done, 4 more stop at 5, which makes 100 percent; negative steps stop
          // at 0.
          a->steps = std::clamp(a->steps + steps, 0, a->totalSteps);
          a->state.percentCompleted = 100.0 * a->steps / a->totalSteps;
          // Once completed, it stays so even if a negative increment takes steps away.
          a->state.completed = a->state.completed || a->steps >= a->totalSteps;
        }
      },
      std::move(done));
}

void PlatformSignIn::Reset() {
  _achievements.clear();
  achievements.Reset();
  achievements.SetDefault(Behaviour::Answer());
  reports.Reset();
  reports.SetDefault(Behaviour::Answer());
  calls.Clear();
  _userId = DEFAULT_USER_ID;
  _signedIn = false;
  behaviour.Reset();
  behaviour.SetDefault(Behaviour::Answer());
  std::lock_guard lock(_codesMutex);
  _codes.clear();
}

}  // namespace platform::sdk
