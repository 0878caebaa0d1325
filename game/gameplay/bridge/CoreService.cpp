/*
 * Brings up the framework beside the game's scene and then keeps trying to log the player in.
 * OnCreated claims the shared instance and, if no project container exists, starts the routine
 * that loads the core scene. OnStart starts the separate login loop, which idles until Ready
 * holds. Both routines wait by frames or network time and never block the game.
 */
#include "game/gameplay/bridge/CoreService.h"

#include <exception>
#include <optional>

#include "framework/kernel/data/UserModel.h"
#include "framework/services/help/HelpshiftSystem.h"
#include "framework/kernel/logging/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Instance.h"
#include "platform/net/NetworkClock.h"

namespace game {
namespace {

// The load asked by any CoreService, so a second one does not ask again while it runs.
std::shared_ptr<platform::SceneOperation>& PendingCoreLoad() {
  static std::shared_ptr<platform::SceneOperation> pending;
  return pending;
}

}  // namespace

CoreService& CoreService::Instance() {
  // The cheap lookup comes first, then a search of the loaded objects for one that has not claimed
  // its place yet, and only then a new object.
  if (CoreService* known = platform::Instance<CoreService>::Get()) return *known;
  platform::Engine& engine = platform::Engine::Get();
  if (CoreService* found = engine.FindObjectOfType<CoreService>()) return *found;
  return engine.CreateObject("CoreService").AddComponent<CoreService>();
}

bool CoreService::Ready() const {
  return platform::di::ProjectContext::Exists() && !platform::di::ProjectContext::IsInstalling();
}

bool CoreService::LoggedIn() const {
  if (!Ready()) return false;
  std::shared_ptr<framework::UserModel> user = Resolve<framework::UserModel>();
  return user && !user->id_user.empty();
}

void CoreService::OnCreated() {
  if (!platform::Instance<CoreService>::Claim(*this)) return;
  if (!platform::di::ProjectContext::Exists()) StartRoutine(LoadCoreScene());
}

void CoreService::OnStart() { StartRoutine(KeepLoggedIn()); }

void CoreService::OnDestroyed() { platform::Instance<CoreService>::Release(*this); }

platform::Routine CoreService::LoadCoreScene() {
  platform::Engine& engine = Owner().GetEngine();
  std::shared_ptr<platform::SceneOperation>& pending = PendingCoreLoad();
  if (pending && pending->IsDone()) pending.reset();
  if (!pending && !engine.GetScene(CORE_SCENE_NAME))
    pending = engine.LoadSceneAsync(CORE_SCENE_NAME, platform::LoadSceneMode::Additive);
  // The static handle may be reset or replaced by another CoreService while this routine is
  // suspended. Its own copy keeps the operation alive, and the comparison below clears the handle
  // only if it still means this load.
  const std::shared_ptr<platform::SceneOperation> load = pending;
  while (load && !load->IsDone()) co_await platform::WaitEndOfFrame();
  if (pending == load) pending.reset();
  while (!Ready()) co_await platform::WaitEndOfFrame();
  framework::HelpshiftCoreInstaller::Install(platform::di::ProjectContext::Instance());
}

platform::Routine CoreService::KeepLoggedIn() {
  struct Attempt {
    bool finished = false;
  };
  co_await platform::net::WaitNetworkSeconds(LOGIN_INTERVAL_SECONDS);
  for (;;) {
    while (!Ready() || LoggedIn()) co_await platform::WaitEndOfFrame();
    // Looked up once and then kept; a service that was not bound is asked for again in the next
    // round.
    if (!_userCalls) _userCalls = Resolve<framework::ICallUserController>();
    if (!_gameData) _gameData = Resolve<framework::IGameStaticModel>();
    if (!_geoIp) _geoIp = Resolve<framework::ICallGeoIp>();
    if (!_userCalls || !_gameData) {
      co_await platform::WaitNextFrame();
    } else {
      ++_attempts;
      // Each attempt has its own flag, shared with its callbacks. An answer arriving after the
      // time-out marks only the old attempt and cannot end the next one.
      auto attempt = std::make_shared<Attempt>();
      auto done = [attempt] { attempt->finished = true; };
      auto failed = [attempt](int32_t, int32_t) { attempt->finished = true; };
      const std::optional<framework::GeoIpResult> noGeoData;
      try {
        const std::optional<framework::GeoIpResult>& geoData = _geoIp ? _geoIp->geoData() : noGeoData;
        // Without a local user id the player is new to the server and has to be registered;
        // otherwise the known one logs in.
        if (_gameData->LocalUserId().empty()) _userCalls->Register(done, failed, geoData);
        else _userCalls->Login(done, failed, geoData);
      } catch (const std::exception& error) {
        framework::Debug::LogException(error);
        // A call that throws counts as finished, so the loop goes straight to its pause.
        attempt->finished = true;
      }
      // A call that never answers must not end the loop: give it up after the time-out.
      const double started = platform::net::NetworkClock::Now();
      while (!attempt->finished && platform::net::NetworkClock::Now() - started < LOGIN_ATTEMPT_TIMEOUT_SECONDS)
        co_await platform::WaitEndOfFrame();
      if (!attempt->finished) framework::Debug::LogWarning("CoreService: the login attempt got no answer; trying again later");
    }
    // The pause follows the attempt's end, so a silent attempt delays the next by 60 + 60 = 120
    // seconds, a quick failure by about 60.
    co_await platform::net::WaitNetworkSeconds(LOGIN_INTERVAL_SECONDS);
  }
}

}  // namespace game
