#pragma once
// The push-messaging controller of the start-up: Initialize runs the push service's
// dependency check, completes the start-up step once whatever the outcome (also when no
// answer comes within DEPENDENCY_TIMEOUT_SECONDS of real time), and starts app analytics
// when the check answers Available, even late. After a login (or an explicit request) it
// registers for the push token and uploads it by PushTokenClient's rules.
#include <functional>
#include <memory>

#include "framework/kernel/boot/BootGlueTasks.h"
#include "framework/services/push/PushTokenClient.h"
#include "platform/core/Connection.h"
#include "platform/di/Injectable.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/serial/Fwd.h"

namespace platform::sdk {
class PushMessaging;
}

namespace framework {

struct GameSettings;
class CallFactory;
class IMessageBusGlobalSubscriber;
struct LoginOkEvent;
struct EventRequestToken;

class FirebaseMessagingController : public platform::Component,
                                    public platform::di::IInjectable,
                                    public IPushMessagingController {
 public:
  static constexpr float DEPENDENCY_TIMEOUT_SECONDS = 5;

  static void Describe(platform::serial::Fields<FirebaseMessagingController>&) {}
  FirebaseMessagingController();

  void Inject(platform::di::Container& container) override;
  void InjectDependencies(std::shared_ptr<GameSettings> gameSettings, std::shared_ptr<CallFactory> callFactory,
                          std::shared_ptr<IMessageBusGlobalSubscriber> messageBus);

  void Initialize(std::function<void()> next) override;
  void Dispose();

  bool Registered() const { return _client.Registered(); }
  // The dependency check passed (the default app is kept).
  static bool FirebaseReady() { return firebaseReference; }
  static void ResetForTests() { firebaseReference = false; }

  void OnLoginOk(const LoginOkEvent& event);
  void OnRequestToken(const EventRequestToken& event);

  // The service the controller talks to; the process's own unless a test sets another.
  void SetService(platform::sdk::PushMessaging& service) { _service = &service; }

 protected:
  void OnDestroyed() override;

 private:
  void OnDependencies(int status);
  void Next();
  platform::Routine TimeOut();

  static bool firebaseReference;

  platform::sdk::PushMessaging* _service;
  PushTokenClient _client{"#firebase# ", true};
  std::shared_ptr<GameSettings> _gameSettings;
  std::shared_ptr<IMessageBusGlobalSubscriber> _messageBus;
  std::function<void()> _next;
  platform::Connection _onLoginOk;
  platform::Connection _onRequestToken;
};

// Binds the scene's controller (also as the start-up's push-messaging controller).
class FirebaseInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  platform::Ref<FirebaseMessagingController> firebaseMessagingController;
  static void Describe(platform::serial::Fields<FirebaseInstaller>& f);
  void InstallBindings(platform::di::Container& container) override;
};

// Makes the controller and its installer known to content. Again is harmless.
void RegisterPushComponents();

}  // namespace framework
