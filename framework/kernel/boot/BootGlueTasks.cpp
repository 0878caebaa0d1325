/*
 * Runs the start-up steps that may have to wait for a splash, a sign-in or a push service, and
 * completes them even when that collaborator is absent. Inject collects optional services, DoStart
 * picks a path, and a routine or callback later calls Complete, which lets the start go on.
 * Answers can outlive the run that asked for them, so callbacks carry a Ref and an attempt number
 * and are dropped when either no longer fits. The sign-in step also leaves a bus subscription
 * behind after completing, through which the next login links the account.
 */
#include "framework/kernel/boot/BootGlueTasks.h"

#include "framework/kernel/boot/ISocialLinkCalls.h"
#include "framework/kernel/boot/Kernel.h"
#include "framework/server/ErrorCodes.h"
#include "framework/services/auth/IAuthenticationSystem.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/system/Application.h"
#include "platform/system/MainThreadDispatcher.h"
#include "platform/system/Preferences.h"

namespace framework {

using platform::Log;

// ---- TaskRefreshSplashScreen ----

void TaskRefreshSplashScreen::Describe(platform::serial::Fields<TaskRefreshSplashScreen>& f) {
  f.Base<Task>();
  f("splashScreen", &TaskRefreshSplashScreen::splashScreen)("_newVersionPopup", &TaskRefreshSplashScreen::_newVersionPopup)(
      "_errorPopup", &TaskRefreshSplashScreen::_errorPopup);
}

void TaskRefreshSplashScreen::Inject(platform::di::Container& container) {
  Task::Inject(container);
  _gameSettings = container.TryResolve<GameSettings>();
  if (auto kernel = container.TryResolve<Kernel>()) _kernel.Reset(kernel.get());
  for (Game::UI::Menu* popup : {static_cast<Game::UI::Menu*>(_newVersionPopup.Get()),
                                static_cast<Game::UI::Menu*>(_errorPopup.Get())}) {
    // A popup left unset in the content is skipped here, and ForceUpdate and ShowError then do
    // nothing for it.
    if (!popup) continue;
    popup->Initialize();
    popup->HideInstantly();
  }
  // Drops the subscription of an earlier injection first, so none is left over when the new
  // container has no bus.
  _onLoginError.Dispose();
  _messageBus = container.TryResolve<IMessageBusGlobalSubscriber>();
  if (_messageBus) _onLoginError = _messageBus->Connect<LoginErrorEvent>(this, &TaskRefreshSplashScreen::OnLoginError);
}

void TaskRefreshSplashScreen::OnDestroyed() { _onLoginError.Dispose(); }

void TaskRefreshSplashScreen::DoStart() {
  SplashScreen* splash = splashScreen.Get();
  if (!splash) {
    Log::Error("#Tasks# " + ToString() + " has no splash screen");
    Complete();
    return;
  }
  splash->Initialize();
  splash->HideInstantly();
  splash->Show();
  splash->GainFocus();
  // A game whose engine started in one of the kernel's scenes (the menu, or a level
  // started directly, or again after a restart) is already where it should be: entering
  // the first scene now would take the player out of it.
  const Kernel* kernel = _kernel.Get();
  // A missing kernel counts as being in no scene, so the splash enters the first one.
  if (kernel && kernel->currentScene)
    Log::Info("#Kernel# Already in scene " + kernel->currentScene->sceneName + "; the splash enters no other");
  else
    splash->OnEnterButtonClick();
  // Completes without waiting for the scene to load or the splash to finish showing;
  // TaskHideSplashScreen does that waiting for the splash.
  Complete();
}

void TaskRefreshSplashScreen::OnLoginError(const LoginErrorEvent& event) {
  // None opens nothing. It is not the same as 0: a login error with code 0 falls through to
  // ShowError.
  if (event.errorCode == ErrorCodes::ClientVersionRequireUpdate) ForceUpdate();
  else if (event.errorCode != ErrorCodes::None) ShowError(event.errorCode);
}

void TaskRefreshSplashScreen::ForceUpdate() {
  NewVersionPopup* popup = _newVersionPopup.Get();
  if (!popup) return;
  popup->Show();
  popup->GainFocus();
}

void TaskRefreshSplashScreen::ShowError(int32_t errorCode) {
  LoginErrorPopup* popup = _errorPopup.Get();
  if (!popup) return;
  // Filled in before Show, so the popup doesn't appear with the previous error's text.
  popup->SetData(errorCode);
  popup->Show();
  popup->GainFocus();
}

void TaskRefreshSplashScreen::OnForceUpdateAlertClick(const std::string&) {
  if (_gameSettings) platform::Application::OpenURL(_gameSettings->URL_GOOGLE_PLAY);
}

// ---- TaskHideSplashScreen ----

void TaskHideSplashScreen::DoStart() { StartRoutine(HideAndWait()); }

// Finds the splash, lets its show finish, hides it and completes after WAIT_SECONDS. Without a
// splash it still waits that second and then completes.
platform::Routine TaskHideSplashScreen::HideAndWait() {
  // An active one first; one that is still to appear (its show not played yet) else.
  platform::Engine& engine = Owner().GetEngine();
  SplashScreen* found = engine.FindObjectOfType<SplashScreen>();
  if (!found)
    if (SplashScreen* pending = engine.FindObjectOfType<SplashScreen>(true); pending && pending->HasPendingTransition())
      found = pending;
  // Held as a Ref and read again after each wait, since the splash may be destroyed between
  // frames.
  platform::Ref<SplashScreen> splash(found);
  // A hide asked while the show has yet to play, or still plays, would be ignored and
  // leave the splash over the game: let it play to its end first.
  while (splash.Get() && (splash->IsTransitioning() || splash->HasPendingTransition()))
    co_await platform::WaitNextFrame();
  if (SplashScreen* s = splash.Get()) s->Hide();
  // Counted from the Hide call, so the hide plays within this second, not before it.
  co_await platform::WaitSeconds(WAIT_SECONDS);
  Complete();
}

// ---- TaskAuthenticate ----

void TaskAuthenticate::Inject(platform::di::Container& container) {
  // Each service below is optional; DoStart and OnLoginOk test for the ones they need.
  Task::Inject(container);
  _authenticateSystem = container.TryResolve<IAuthenticationSystem>();
  _userModel = container.TryResolve<UserModel>();
  _linkCalls = container.TryResolve<ISocialLinkCalls>();
  _messageBus = container.TryResolve<IMessageBusGlobalSubscriber>();
  serverSettings = container.TryResolve<CoreServerSettings>();
}

void TaskAuthenticate::DoStop() {
  // Answers still on their way carry the old number and no longer match.
  ++_attempt;
  _timeout = false;
}

void TaskAuthenticate::OnDestroyed() {
  // The subscription outlasts completion, because the link waits for a login, so it ends here if
  // no login came.
  _onLoginOk.Dispose();
}

// Chooses between skipping and signing in. A player who was signed in before but isn't now is
// asked again, whatever HAS_TRIED_AUTHENTICATION says; otherwise that mark allows a single try.
void TaskAuthenticate::DoStart() {
  if (serverSettings && serverSettings->AvoidSocialLinking()) {
    Complete();
    return;
  }
  if (!_authenticateSystem) {
    Log::Info("#Tasks# " + ToString() + ": no platform sign-in is bound; going on without it");
    Complete();
    return;
  }
  platform::IPreferences& prefs = platform::Preferences::Current();
  if (prefs.GetInt(IAuthenticationSystem::HAS_BEEN_AUTHENTICATED, 0) == 1 && !_authenticateSystem->IsAuthenticated()) {
    // The clock starts before the request, since Authenticate may answer within the call; TimeOut
    // then finds the task completed and does nothing.
    StartRoutine(TimeOut());
    Authenticate();
    return;
  }
  if (prefs.GetInt(HAS_TRIED_AUTHENTICATION, 0) == 1) {
    Complete();
    return;
  }
  StartRoutine(TimeOut());
  // Stored before asking, so a sign-in that never answers still counts as the one try.
  prefs.SetInt(HAS_TRIED_AUTHENTICATION, 1);
  Authenticate();
}

void TaskAuthenticate::Authenticate() {
  const uint32_t attempt = _attempt;
  platform::Ref<TaskAuthenticate> self(this);
  _authenticateSystem->Authenticate(
      [self, attempt](const std::string&) {
        if (TaskAuthenticate* task = self.Get()) task->OnAuthenticated(attempt);
      },
      [self, attempt](const std::string&) {
        if (TaskAuthenticate* task = self.Get()) task->OnAuthenticationFailed(attempt);
      });
}

platform::Routine TaskAuthenticate::TimeOut() {
  // Clears what an earlier run left. While the flag is set both answer handlers drop their
  // answers, so this has to run before Authenticate can answer.
  _timeout = false;
  co_await platform::WaitSeconds(SOCIAL_AUTH_TIMEOUT_SECONDS);
  if (IsCompleted()) co_return;
  _timeout = true;
  Complete();
}

void TaskAuthenticate::OnAuthenticated(uint32_t attempt) {
  // An answer from a stopped run, or one that comes after the time limit, must neither complete
  // the task nor prepare a link.
  if (attempt != _attempt || _timeout || IsCompleted()) return;
  // Subscribes before Complete, so a login set off by the completion is not missed. _linkPending
  // keeps a repeated sign-in from subscribing again.
  if (_messageBus && !_linkPending) {
    _onLoginOk = _messageBus->Connect<LoginOkEvent>(this, &TaskAuthenticate::OnLoginOk);
    _linkPending = true;
  }
  Complete();
}

void TaskAuthenticate::OnAuthenticationFailed(uint32_t attempt) {
  if (attempt != _attempt || _timeout || IsCompleted()) return;
  Complete();
}

void TaskAuthenticate::OnLoginOk(const LoginOkEvent&) {
  // One sign-in leads to at most one link attempt, whatever the checks below decide.
  _onLoginOk.Dispose();
  _linkPending = false;
  if (_userModel && _userModel->IsUserModelLinked()) return;
  if (!_authenticateSystem || !_authenticateSystem->IsAuthenticated()) return;
  if (!_linkCalls) {
    Log::Warning("#Tasks# " + ToString() + ": the account link calls are not bound; the platform account stays unlinked");
    return;
  }
  const std::string platformId = _authenticateSystem->GetUserId();
  // The answer may come after this task is destroyed, so the callback holds the services
  // themselves and doesn't touch the task.
  std::shared_ptr<ISocialLinkCalls> calls = _linkCalls;
  std::shared_ptr<IAuthenticationSystem> auth = _authenticateSystem;
  std::shared_ptr<UserModel> user = _userModel;
  calls->CheckLink(
      platformId, [] {},
      [calls, auth, user, platformId](int32_t errorCode) {
        // A link is made just when the server says none exists; a successful check or another
        // error changes nothing.
        if (errorCode != ErrorCodes::SocialNetworkLinkDoesNotExist) return;
        calls->UpdateLink(user ? user->id_user : std::string(), platformId, auth->SocialNetworkName(),
                          auth->GetServerAuthCode(), [] {}, [](int32_t) {});
      });
}

// ---- TaskInitializeFirebase ----

void TaskInitializeFirebase::Inject(platform::di::Container& container) {
  Task::Inject(container);
  _firebaseController = container.TryResolve<IPushMessagingController>();
}

void TaskInitializeFirebase::DoStart() {
  if (!_firebaseController) {
    Log::Info("#Tasks# " + ToString() + ": no push messaging is bound; going on without it");
    Complete();
    return;
  }
  // Numbers this run; a later start or a stop moves the count on, and the answer of this run is
  // then ignored.
  const uint32_t attempt = ++_attempt;
  platform::Ref<TaskInitializeFirebase> self(this);
  // The answer may come on another thread: the task completes on the main thread.
  _firebaseController->Initialize([self, attempt] {
    // The answering thread just passes the Ref along; it is resolved inside the posted call, so
    // the task is touched on the main thread alone.
    platform::MainThreadDispatcher::Instance().Post([self, attempt] {
      TaskInitializeFirebase* task = self.Get();
      if (task && task->_attempt == attempt) task->Complete();
    });
  });
}

}  // namespace framework
