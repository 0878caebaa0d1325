#pragma once
// One fixture for server tests: an engine with the project context the server layer runs
// in (bus, kernel and game settings, recording analytics, the telemetry queue, the JSON
// facade and DICoreServerInstaller with its call engine on a persistent object), client
// settings from the real asset with the address of a loopback reference server, and a
// recorder of the call events. Later server tests add their commands to `server` and
// their installers with ExtraInstallers.
//
//   class MyTest : public framework::testing::ServerFixture {};
//   TEST_F(MyTest, Echo) {
//     auto echo = Create<CallEcho>();
//     echo->voice("hi");
//     echo->Call(...);
//     ASSERT_TRUE(StepUntil([&] { return echo->HasEnded(); }));
//   }
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/boot/KernelSettings.h"
#include "framework/server/CoreServerSettings.h"
#include "framework/server/engine/CallBase.h"
#include "framework/server/engine/CallEvents.h"
#include "framework/server/engine/CallFactory.h"
#include "framework/server/engine/WebCallJsonEngine.h"
#include "framework/server/testing/ReferenceGame.h"
#include "framework/server/testing/ReferenceServer.h"
#include "framework/server/testing/ScriptedTransport.h"
#include "framework/services/analytics/RecordingAnalyticsProvider.h"
#include "framework/services/telemetry/BiGameEventSystem.h"
#include "platform/core/Connection.h"
#include "platform/di/Container.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"

namespace framework {
class IMessageBusGlobalSubscriber;
}

namespace framework::testing {

// The call events of the bus, in order, as short lines ("started echo", "success echo",
// "server-error echo 4", "client-error echo", "proxy-error echo", "ok echo").
class CallEventRecorder {
 public:
  void Listen(IMessageBusGlobalSubscriber& bus);
  const std::vector<std::string>& Lines() const { return _lines; }
  size_t Count(const std::string& prefix) const;
  void Clear() { _lines.clear(); }
  // A line of the test's own (a callback, say) in the same timeline.
  void Note(std::string line) { _lines.push_back(std::move(line)); }

  void On(const CallStartedEvent& e);
  void On(const CallSuccessEvent& e);
  void On(const CallServerErrorEvent& e);
  void On(const CallClientErrorEvent& e);
  void On(const CallProxyErrorEvent& e);
  void On(const OnCallBaseOk& e);
  void On(const OnCallAnotherDeviceError& e);

 private:
  std::vector<std::string> _lines;
  std::vector<platform::Connection> _connections;  // end with the recorder
};

// The server layer's project context on an engine, outside any test framework (the
// benchmarks use it too). Options are read by Build; the accessors build on first use.
class ServerHarness {
 public:
  explicit ServerHarness(platform::Engine& engine);
  ~ServerHarness();
  ServerHarness(const ServerHarness&) = delete;
  ServerHarness& operator=(const ServerHarness&) = delete;

  bool startServer = true;
  std::shared_ptr<ScriptedTransport> scripted;  // set to answer from a script instead
  std::function<void(platform::di::Container&)> extraInstallers;
  bool bindKernelSettings = true;  // false: the calls run without them, on their defaults

  void Build();

  ReferenceServer server;
  // The game's commands and pages on the server, added on first use.
  ReferenceGame& Game();

  platform::di::Container& Container();
  CoreServerSettings& Settings();
  KernelSettings& BoundKernelSettings();
  WebCallJsonEngine& CallEngine();
  CallFactory& Calls();
  RecordingAnalyticsProvider& Analytics();
  BiGameEventSystem& Telemetry();
  IMessageBusGlobalSubscriber& Bus();

  // Steps frames of dt, a millisecond of real time apart, until done() holds or the real
  // time limit passes; answers done().
  bool StepUntil(const std::function<bool()>& done, double realSeconds = 10, float dt = 1.0f / 60.0f);

 private:
  platform::Engine& _engine;
  bool _built = false;
  platform::SceneObject* _serverObject = nullptr;
  std::unique_ptr<ReferenceGame> _game;
};

class ServerFixture : public platform::testing::EngineTest {
 protected:
  ServerFixture();
  ~ServerFixture() override;

  // Builds everything (and starts listening to the call events); the accessors below
  // build on first use.
  void Build();

  platform::testing::LogCapture log;  // outlives the harness: its teardown may log
  CallEventRecorder events;           // outlives the bus it listens to

 private:
  ServerHarness _harness{engine};

 protected:
  // Options, read by Build.
  bool& startServer = _harness.startServer;
  std::shared_ptr<ScriptedTransport>& scripted = _harness.scripted;
  std::function<void(platform::di::Container&)>& extraInstallers = _harness.extraInstallers;
  bool& bindKernelSettings = _harness.bindKernelSettings;
  ReferenceServer& server = _harness.server;
  ReferenceGame& Game() { return _harness.Game(); }

  platform::di::Container& Container() { return Built().Container(); }
  CoreServerSettings& Settings() { return Built().Settings(); }
  KernelSettings& BoundKernelSettings() { return Built().BoundKernelSettings(); }
  WebCallJsonEngine& CallEngine() { return Built().CallEngine(); }
  CallFactory& Calls() { return Built().Calls(); }
  RecordingAnalyticsProvider& Analytics() { return Built().Analytics(); }
  BiGameEventSystem& Telemetry() { return Built().Telemetry(); }
  IMessageBusGlobalSubscriber& Bus() { return Built().Bus(); }

  template <class C>
  std::shared_ptr<C> Create() {
    return Calls().Create<C>();
  }

  bool StepUntil(const std::function<bool()>& done, double realSeconds = 10) {
    return Built().StepUntil(done, realSeconds, DT);
  }

  // Every logged line, joined.
  std::string LogText() const;

 private:
  ServerHarness& Built() {
    Build();
    return _harness;
  }
  bool _listening = false;
};

}  // namespace framework::testing
