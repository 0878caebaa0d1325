#pragma once
// The start-up steps of the framework's game template around the splash screen:
//  - TaskRefreshSplashScreen shows the splash and starts entering the first scene (unless
//    the game already is in one of the kernel's scenes), and routes login errors to their
//    popups (a required update, or the error with its code);
//  - TaskHideSplashScreen hides the splash once its show has played;
//  - TaskAuthenticate signs the player in with the platform's game service (at most once
//    per installation unless signed out since a sign-in, and for at most 5 s), then
//    links that account to the profile after the next login;
//  - TaskInitializeFirebase waits for the push-messaging controller;
//  - TaskInitRegionChat and TaskIDFATracking complete at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/kernel/boot/FrameworkPopups.h"
#include "framework/kernel/boot/GameSettings.h"
#include "framework/kernel/boot/SplashScreen.h"
#include "framework/kernel/bus/IMessageBus.h"
#include "framework/kernel/data/SessionEvents.h"
#include "framework/kernel/data/UserModel.h"
#include "framework/kernel/tasks/Task.h"
#include "framework/server/CoreServerSettings.h"
#include "platform/core/Connection.h"

namespace framework {

class IAuthenticationSystem;
class Kernel;
class ISocialLinkCalls;

class TaskRefreshSplashScreen : public Task {
 public:
  platform::Ref<SplashScreen> splashScreen;
  platform::Ref<NewVersionPopup> _newVersionPopup;
  platform::Ref<LoginErrorPopup> _errorPopup;

  static void Describe(platform::serial::Fields<TaskRefreshSplashScreen>& f);
  // Initializes and hides both popups, and listens to login errors on the local bus.
  void Inject(platform::di::Container& container) override;

  virtual void ForceUpdate();
  void ShowError(int32_t errorCode);
  // Opens the store page; an alert's answer (nothing here calls it).
  void OnForceUpdateAlertClick(const std::string& text);
  void OnLoginError(const LoginErrorEvent& event);

 protected:
  void DoStart() override;
  void OnDestroyed() override;

 private:
  std::shared_ptr<IMessageBusGlobalSubscriber> _messageBus;
  platform::Connection _onLoginError;
  std::shared_ptr<GameSettings> _gameSettings;
  platform::Ref<Kernel> _kernel;
};

class TaskHideSplashScreen : public Task {
 public:
  static constexpr float WAIT_SECONDS = 1;
  static void Describe(platform::serial::Fields<TaskHideSplashScreen>& f) { f.Base<Task>(); }

 protected:
  void DoStart() override;

 private:
  platform::Routine HideAndWait();
};

class TaskAuthenticate : public Task {
 public:
  static constexpr float SOCIAL_AUTH_TIMEOUT_SECONDS = 5;
  static constexpr const char* HAS_TRIED_AUTHENTICATION = "HasTriedAuthentication";

  static void Describe(platform::serial::Fields<TaskAuthenticate>& f) { f.Base<Task>(); }
  void Inject(platform::di::Container& container) override;

  void OnLoginOk(const LoginOkEvent& event);
  bool TimedOut() const { return _timeout; }

 protected:
  void DoStart() override;
  void DoStop() override;
  void OnDestroyed() override;

 private:
  void Authenticate();
  platform::Routine TimeOut();
  void OnAuthenticated(uint32_t attempt);
  void OnAuthenticationFailed(uint32_t attempt);

  std::shared_ptr<IAuthenticationSystem> _authenticateSystem;
  std::shared_ptr<UserModel> _userModel;
  std::shared_ptr<ISocialLinkCalls> _linkCalls;
  std::shared_ptr<IMessageBusGlobalSubscriber> _messageBus;
  platform::Connection _onLoginOk;
  std::shared_ptr<const CoreServerSettings> serverSettings;
  bool _timeout = false;
  bool _linkPending = false;
  // Moves on each start and stop, so an answer to an earlier run is ignored.
  uint32_t _attempt = 0;
};

// The push-messaging controller as the start-up sees it: Initialize answers once, maybe
// from another thread, when the platform's dependency check has ended.
class IPushMessagingController {
 public:
  virtual ~IPushMessagingController() = default;
  virtual void Initialize(std::function<void()> onInitialized) = 0;
};

class TaskInitializeFirebase : public Task {
 public:
  static void Describe(platform::serial::Fields<TaskInitializeFirebase>& f) { f.Base<Task>(); }
  void Inject(platform::di::Container& container) override;

 protected:
  void DoStart() override;
  void DoStop() override { ++_attempt; }

 private:
  std::shared_ptr<IPushMessagingController> _firebaseController;
  uint32_t _attempt = 0;
};

class TaskInitRegionChat : public Task {
 public:
  static void Describe(platform::serial::Fields<TaskInitRegionChat>& f) { f.Base<Task>(); }
};

class TaskIDFATracking : public Task {
 public:
  static void Describe(platform::serial::Fields<TaskIDFATracking>& f) { f.Base<Task>(); }
};

}  // namespace framework
