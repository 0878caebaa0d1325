/*
 * Runs the push service's dependency check as one step of the start-up and ties push registration
 * to bus events. Initialize starts two paths, a timeout routine and the check itself, and both end
 * in Next, which runs the continuation for whichever comes first. The check's answer is posted to
 * the main thread before it touches the controller. Inject has to come before Initialize, because
 * the bus it stores is what Initialize subscribes to. Registration and uploads are left to the
 * PushTokenClient member.
 */
#include "framework/services/push/FirebaseMessagingController.h"

#include "framework/kernel/boot/GameSettings.h"
#include "framework/kernel/bus/IMessageBus.h"
#include "framework/kernel/data/SessionEvents.h"
#include "framework/server/engine/CallFactory.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths
#include "platform/sdk/appanalytics/AppAnalyticsSdk.h"
#include "platform/sdk/push/PushMessaging.h"
#include "platform/serial/Serial.h"
#include "platform/system/Application.h"
#include "platform/system/MainThreadDispatcher.h"

namespace framework {

// Shared by all controllers of the process and not cleared when one is destroyed.
bool FirebaseMessagingController::firebaseReference = false;

FirebaseMessagingController::FirebaseMessagingController() : _service(&platform::sdk::PushMessaging::Shared()) {}

void FirebaseMessagingController::Inject(platform::di::Container& container) {
  InjectDependencies(container.TryResolve<GameSettings>(), container.TryResolve<CallFactory>(),
                     container.TryResolve<IMessageBusGlobalSubscriber>());
}

void FirebaseMessagingController::InjectDependencies(std::shared_ptr<GameSettings> gameSettings,
                                                     std::shared_ptr<CallFactory> callFactory,
                                                     std::shared_ptr<IMessageBusGlobalSubscriber> messageBus) {
  _gameSettings = std::move(gameSettings);
  _messageBus = std::move(messageBus);
  _client.SetCalls(std::move(callFactory));
  // The version is copied here, so a change of APP_VERSION after injection does not reach the
  // client. Without settings it counts as 0.
  _client.SetAppVersion(_gameSettings ? _gameSettings->APP_VERSION : 0);
}

void FirebaseMessagingController::Initialize(std::function<void()> next) {
  Owner().GetEngine().DontDestroyOnLoad(Owner());
  // Stored before the routine and the check start, since both finish through Next, which does
  // nothing while _next is empty.
  _next = std::move(next);
  // The start-up goes on without the check after a while; a later answer still counts.
  StartRoutine(TimeOut());
  // The answer can come after the controller is destroyed. The Ref is looked up only inside the
  // posted function, on the main thread, and yields null then.
  platform::Ref<FirebaseMessagingController> self(this);
  _service->CheckAndFixDependencies([self](platform::sdk::DependencyStatus status) {
    // The check answers on the service's thread.
    platform::MainThreadDispatcher::Instance().Post([self, status] {
      if (FirebaseMessagingController* controller = self.Get()) controller->OnDependencies(static_cast<int>(status));
    });
  });
  if (_messageBus) {
    _onLoginOk = _messageBus->Connect<LoginOkEvent>(this, &FirebaseMessagingController::OnLoginOk);
    _onRequestToken = _messageBus->Connect<EventRequestToken>(this, &FirebaseMessagingController::OnRequestToken);
  }
}

// Nothing cancels this routine when the check answers first. With an answer after 1 second, it
// still wakes at 5, finds _next empty, logs nothing and leaves Next without effect.
platform::Routine FirebaseMessagingController::TimeOut() {
  co_await platform::WaitRealSeconds(DEPENDENCY_TIMEOUT_SECONDS);
  if (_next) platform::Log::Warning("#firebase# The dependency check did not answer; going on without it");
  Next();
}

void FirebaseMessagingController::Next() {
  if (!_next) return;
  // Moved to a local and cleared before the call, so a continuation that leads back here finds
  // nothing to run a second time.
  auto next = std::move(_next);
  _next = nullptr;
  next();
}

void FirebaseMessagingController::OnDependencies(int value) {
  const auto status = static_cast<platform::sdk::DependencyStatus>(value);
  // Comes before the status is looked at, so a failed check completes the start-up step too. After
  // a timeout it does nothing, and the rest still runs.
  Next();
  if (status != platform::sdk::DependencyStatus::Available) {
    platform::Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                         platform::sdk::DependencyStatusName(status));
    return;
  }
  firebaseReference = true;
  auto& analytics = platform::sdk::AppAnalyticsSdk::Shared();
  analytics.SetAnalyticsCollectionEnabled(true);
  analytics.SetUserProperty("sign_up_method", "Google");
  analytics.SetUserId(platform::Application::DeviceUniqueIdentifier());
  try {
    analytics.LogEvent("login");
  } catch (const platform::sdk::SdkError& e) {
    // An event the SDK refuses is only logged, so the exception does not leave the posted
    // function.
    platform::Log::Warning(std::string("#firebase# The login event was not taken: ") + e.what());
  }
}

// Both events lead to the same call, which returns at once while the client is registered, so
// repeated logins add no handlers.
void FirebaseMessagingController::OnLoginOk(const LoginOkEvent&) { _client.InitializePushManager(*_service); }
void FirebaseMessagingController::OnRequestToken(const EventRequestToken&) { _client.InitializePushManager(*_service); }

// Ends only the bus subscriptions; push handlers already added stay until the client's Teardown.
void FirebaseMessagingController::Dispose() {
  _onLoginOk = {};
  _onRequestToken = {};
}

void FirebaseMessagingController::OnDestroyed() {
  Dispose();
  _client.Teardown();
  _next = nullptr;
}

void FirebaseInstaller::Describe(platform::serial::Fields<FirebaseInstaller>& f) {
  f("firebaseMessagingController", &FirebaseInstaller::firebaseMessagingController);
}

void FirebaseInstaller::InstallBindings(platform::di::Container& container) {
  FirebaseMessagingController* controller = firebaseMessagingController.Get();
  if (!controller) {
    platform::Log::Error("#firebase# FirebaseInstaller has no FirebaseMessagingController");
    return;
  }
  container.Bind<FirebaseMessagingController>().FromInstance(controller);
  // The cast picks the interface base of the same object, so both bindings lead to one controller.
  container.Bind<IPushMessagingController>().FromInstance(static_cast<IPushMessagingController*>(controller));
}

void RegisterPushComponents() {
  platform::ComponentRegistry::Register<FirebaseMessagingController>("FirebaseMessagingController");
  platform::ComponentRegistry::Register<FirebaseInstaller>("FirebaseInstaller");
}

}  // namespace framework
