/*
 * Assembles the server layer around a loopback server or a scripted client, steps the engine until
 * a condition holds, and turns call events into lines of text. Build does the assembly once, and
 * the accessors for the container and what it resolves go through it, so options and extra
 * installers must be set before the first of them is used. The fixture adds the event recorder on
 * top, which can subscribe only once the harness has a bus.
 */
#include "framework/server/testing/ServerFixture.h"

#include <chrono>
#include <thread>

#include "framework/kernel/boot/GameSettings.h"
#include "framework/kernel/bus/DIMessageBusInstaller.h"
#include "framework/kernel/bus/IMessageBus.h"
#include "framework/server/DIJsonInstaller.h"
#include "framework/server/assertion/AssertionSystem.h"
#include "framework/server/installer/DICoreServerInstaller.h"
#include "framework/services/analytics/AppsFlyerAnalyticsProvider.h"
#include "framework/services/analytics/DIAnalyticsControllerInstaller.h"
#include "framework/services/telemetry/DIBiGameEventInstaller.h"
#include "framework/services/telemetry/calls/CallBiGameEventSender.h"
#include "platform/di/Context.h"
#include "platform/di/EngineInjection.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Resources.h"

namespace framework::testing {

void CallEventRecorder::Listen(IMessageBusGlobalSubscriber& bus) {
  // On is overloaded, so each cast picks the overload for its event. The connections are kept
  // because they hold the subscriptions open for the recorder's lifetime.
  _connections.push_back(bus.Connect<CallStartedEvent>(
      this, static_cast<void (CallEventRecorder::*)(const CallStartedEvent&)>(&CallEventRecorder::On)));
  _connections.push_back(bus.Connect<CallSuccessEvent>(
      this, static_cast<void (CallEventRecorder::*)(const CallSuccessEvent&)>(&CallEventRecorder::On)));
  _connections.push_back(bus.Connect<CallServerErrorEvent>(
      this, static_cast<void (CallEventRecorder::*)(const CallServerErrorEvent&)>(&CallEventRecorder::On)));
  _connections.push_back(bus.Connect<CallClientErrorEvent>(
      this, static_cast<void (CallEventRecorder::*)(const CallClientErrorEvent&)>(&CallEventRecorder::On)));
  _connections.push_back(bus.Connect<CallProxyErrorEvent>(
      this, static_cast<void (CallEventRecorder::*)(const CallProxyErrorEvent&)>(&CallEventRecorder::On)));
  _connections.push_back(bus.Connect<OnCallBaseOk>(this,
                              static_cast<void (CallEventRecorder::*)(const OnCallBaseOk&)>(&CallEventRecorder::On)));
  _connections.push_back(bus.Connect<OnCallAnotherDeviceError>(
      this, static_cast<void (CallEventRecorder::*)(const OnCallAnotherDeviceError&)>(&CallEventRecorder::On)));
}

size_t CallEventRecorder::Count(const std::string& prefix) const {
  size_t count = 0;
  // Searching backwards from position 0 can match only at the start of the line. With "started
  // echo", "started other" and "success echo", the prefix "started" counts 2 and "echo" counts 0.
  // An empty prefix counts every line.
  for (const std::string& line : _lines) count += line.rfind(prefix, 0) == 0;
  return count;
}

void CallEventRecorder::On(const CallStartedEvent& e) { _lines.push_back("started " + e.Call->command); }
void CallEventRecorder::On(const CallSuccessEvent& e) { _lines.push_back("success " + e.Call->command); }
void CallEventRecorder::On(const CallServerErrorEvent& e) {
  _lines.push_back("server-error " + e.Call->command + " " + e.ErrorId);
}
void CallEventRecorder::On(const CallClientErrorEvent& e) { _lines.push_back("client-error " + e.Call->command); }
void CallEventRecorder::On(const CallProxyErrorEvent& e) {
  _lines.push_back("proxy-error " + e.Call->command + " " + std::to_string(e.ErrorCode));
}
void CallEventRecorder::On(const OnCallBaseOk& e) { _lines.push_back("ok " + e.CallObject->command); }
void CallEventRecorder::On(const OnCallAnotherDeviceError& e) {
  _lines.push_back("another-device " + e.CallObject->command);
}

ServerHarness::ServerHarness(platform::Engine& engine) : _engine(engine) {
  // The root has to be set before Build, which loads the settings asset through it.
  platform::Resources::SetRoot(SNAKE_FIXTURE_ASSETS);
  CallBase::ResetCallCounterForTests();
}

ServerHarness::~ServerHarness() {
  // The context goes first, while the server and the other members its objects may still use are
  // alive.
  platform::di::ProjectContext::Reset();
  server.Stop();
}

// Does not build, so a test can prepare the game's commands before the server starts.
ReferenceGame& ServerHarness::Game() {
  if (!_game) _game = std::make_unique<ReferenceGame>(server);
  return *_game;
}

void ServerHarness::Build() {
  if (_built) return;
  // Set before the work begins, so a nested call from an extra installer returns at once.
  _built = true;
  if (startServer && !server.Start()) throw platform::MisuseError("the reference server did not start");

  // A copy, so the address written below stays in this harness and does not alter the object the
  // loader returned.
  auto settings = std::make_shared<CoreServerSettings>(
      *platform::Resources::Load<CoreServerSettings>("Settings/CoreServerSettings"));
  using Server = CoreServerSettings::eSelectedServer;
  // The server must have started by now, since its address is read here. Without it the entry
  // points at a loopback port where this harness runs nothing.
  settings->serverList[Server::production] = startServer ? server.BaseUrl() : "http://127.0.0.1:9/";
  // Both selections name production, the entry just rewritten.
  settings->_selectedServer = Server::production;
  settings->_productionServer = Server::production;

  // The installers sit on children of one persistent root, so they survive scene loads together
  // and can be injected in one pass.
  platform::SceneObject& root = _engine.CreateObject("ServerLayer");
  _engine.DontDestroyOnLoad(root);
  auto child = [&](const char* name) -> platform::SceneObject& {
    return _engine.CreateObject(name, &root.GetTransform());
  };
  auto& analytics = child("Analytics").AddComponent<DIAnalyticsControllerInstaller>();
  auto analyticsSettings = std::make_shared<AnalyticsSettings>();
  analyticsSettings->_analyticsInDevelopmentEnabled = true;
  // Settings are assigned to the installer components before the context is created, because the
  // installers run during that step.
  analytics.settings.asset = analyticsSettings;
  auto& assertions = child("Assertions").AddComponent<DiAssertionSystemInstaller>();
  auto& telemetry = child("Telemetry").AddComponent<DIBiGameEventInstaller>();
  telemetry.settings.asset = std::make_shared<BiGameEventSettings>();
  _serverObject = &child("Server");
  auto& installer = _serverObject->AddComponent<DICoreServerInstaller>();
  installer.settings.asset = settings;

  DIMessageBusInstaller bus;
  DIJsonInstaller json;
  BiGameEventDomainInstaller telemetryCalls;
  platform::di::MethodInstaller basics([this](platform::di::Container& c) {
    if (bindKernelSettings) c.Bind<KernelSettings>().FromInstance(std::make_shared<KernelSettings>());
    c.Bind<GameSettings>().FromInstance(std::make_shared<GameSettings>());
    // Bound only when a script was given. The extra installers run last in this step, after the
    // settings and the transport are bound.
    if (scripted) c.Bind<platform::net::IHttpClient>().FromInstance(scripted);
    if (extraInstallers) extraInstallers(c);
  });
  platform::di::Container& container =
      platform::di::ProjectContext::Create({&bus, &basics, &json, &analytics, &assertions, &telemetryCalls, &telemetry, &installer});
  // The components were added before the container existed, so their dependencies are filled in
  // now, ahead of the first frame.
  platform::di::EngineInjection::InjectTree(root, container);
  // What the game's launch step installs before its first events.
  container.Resolve<AppsFlyerAnalyticsProvider>()->SetProgressCollector(std::make_shared<FakeCollector>());
  _engine.Frame(1.0f / 60.0f);  // the engine starts its send loop
}

platform::di::Container& ServerHarness::Container() {
  Build();
  // The context is reached through a static accessor, so only one harness can be in use at a time.
  return platform::di::ProjectContext::Instance();
}

CoreServerSettings& ServerHarness::Settings() { return *Container().Resolve<CoreServerSettings>(); }
KernelSettings& ServerHarness::BoundKernelSettings() { return *Container().Resolve<KernelSettings>(); }
WebCallJsonEngine& ServerHarness::CallEngine() {
  // The engine is a component on the server object, which is null until Build has run.
  Build();
  return *_serverObject->GetComponent<WebCallJsonEngine>();
}
CallFactory& ServerHarness::Calls() { return *Container().Resolve<CallFactory>(); }
RecordingAnalyticsProvider& ServerHarness::Analytics() { return *Container().Resolve<RecordingAnalyticsProvider>(); }
BiGameEventSystem& ServerHarness::Telemetry() {
  // The cast is to a reference, so a different implementation bound to the interface throws
  // std::bad_cast instead of yielding null.
  return dynamic_cast<BiGameEventSystem&>(*Container().Resolve<IBiGameEventSystem>());
}
IMessageBusGlobalSubscriber& ServerHarness::Bus() { return *Container().Resolve<IMessageBusGlobalSubscriber>(); }

bool ServerHarness::StepUntil(const std::function<bool()>& done, double realSeconds, float dt) {
  Build();
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
  // The condition is tested before the clock, so one that already holds succeeds without a frame,
  // and one met by the last frame still counts. Game time usually outruns real time: 60 frames of
  // 1/60 advance one second but sleep for only about 60 milliseconds.
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    _engine.Frame(dt);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

ServerFixture::ServerFixture() = default;

ServerFixture::~ServerFixture() = default;

void ServerFixture::Build() {
  _harness.Build();
  // A separate flag from the harness's own, so that repeated calls do not subscribe the recorder
  // again. Listening starts after the harness has stepped its first frame, so events from that
  // frame are not recorded.
  if (_listening) return;
  _listening = true;
  events.Listen(_harness.Bus());
}

std::string ServerFixture::LogText() const {
  std::string all;
  // Every line ends in a newline, the last included; an empty log gives an empty string.
  for (const auto& line : log.Lines()) all += line.text + "\n";
  return all;
}

}  // namespace framework::testing
