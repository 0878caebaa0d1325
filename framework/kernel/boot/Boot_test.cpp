// The framework's start-up as content builds it: the core scene's project context and
// installers, the boot graph, and the session opened by the login task.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/boot/Installers.h"
#include "framework/kernel/boot/Kernel.h"
#include "framework/kernel/boot/BootGlueTasks.h"
#include "framework/kernel/boot/CoreSceneTestSupport.h"
#include "framework/kernel/boot/KernelComponents.h"
#include "framework/kernel/boot/ProjectContextComponent.h"
#include "framework/kernel/boot/RestartManager.h"
#include "framework/kernel/boot/TaskLoginOrRegister.h"
#include "framework/services/ads/DIVideoAdInstaller.h"
#include "framework/services/analytics/DIAnalyticsControllerInstaller.h"
#include "framework/services/analytics/attribution/AppsflyerTasks.h"
#include "framework/services/telemetry/DIBiGameEventInstaller.h"
#include "framework/kernel/bus/DIMessageBusInstaller.h"
#include "framework/kernel/bus/MessageBus.h"
#include "framework/kernel/data/GameStaticModel.h"
#include "framework/kernel/data/SessionEvents.h"
#include "framework/kernel/tasks/TaskTestSupport.h"
#include "framework/server/ErrorCodes.h"
#include "framework/kernel/ui/KernelUiComponents.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/text/Localization.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"
#include "framework/meta/clans/DiClanSystemInstaller.h"
#include "framework/meta/installers/MetaInstallers.h"
#include "framework/server/JsonSystem.h"
#include "framework/server/installer/DICoreServerInstaller.h"
#include "framework/server/IWebCallEngine.h"
#include "platform/di/Context.h"
#include "platform/di/EngineInjection.h"
#include "platform/engine/Template.h"
#include "platform/system/Preferences.h"
#include "platform/testing/LogCapture.h"

namespace framework {
namespace {

class BootTest : public testing::CoreSceneTest {};

// The authored core scene with the framework's own game-data installer in the game's place.
TEST_F(BootTest, TheCoreSceneBootsOfflineBesideTheMenu) {
  const std::string text = FrameworkCoreSceneText();
  // Stops here when the scene text failed to load or the installer swap no longer matches, since
  // FrameworkCoreSceneText skips a swap it cannot find without reporting it.
  ASSERT_NE(text.find("Game.DIGameDataInstaller"), std::string::npos);
  RegisterCoreScene(text);
  engine.RegisterScene("Snake - Menu", [](platform::Scene& s) { s.CreateObject("Menu"); });
  engine.RegisterScene("Snake - LevelRunner", [](platform::Scene& s) { s.CreateObject("Level"); });
  // The menu is loaded first so that it is the current scene when the core scene is added beside
  // it; the kernel is expected to pick up "Snake - Menu" as its scene below.
  engine.LoadScene("Snake - Menu");

  // The capture has to exist before the core scene loads, because the boot lines checked further
  // down, such as the unsent registration, are already written during that load.
  platform::testing::LogCapture log;
  engine.LoadScene("Snake - Core", platform::LoadSceneMode::Additive);
  ASSERT_TRUE(platform::di::ProjectContext::Exists()) << log.Dump();
  platform::di::Container& project = platform::di::ProjectContext::Instance();
  auto kernel = project.Resolve<Kernel>();
  EXPECT_EQ(kernel->currentScene->sceneName, "Snake - Menu");
  EXPECT_EQ(platform::Time::TargetFrameRate(), 60);
  // Compares addresses: the container bound under the id must be the project container itself, not
  // a copy or a child.
  EXPECT_EQ(project.ResolveId<platform::di::Container>("MainContainer").get(), &project);
  EXPECT_EQ(project.Resolve<GameSettings>()->APP_NAME, "Snake");
  EXPECT_TRUE(project.Resolve<TaskManagerSettings>()->enableTaskLogs);
  EXPECT_NE(project.Resolve<IGameStaticModel>(), nullptr);
  EXPECT_NE(project.Resolve<IGameDynamicModel>(), nullptr);
  EXPECT_NE(project.Resolve<RestartManager>(), nullptr);
  EXPECT_NE(project.Resolve<IWebCallEngine>(), nullptr);
  EXPECT_EQ(project.ResolveAll<IJsonCreationConverterBase>().size(), 1u);  // the clan member's

  // The login fails (no server here) and reports it; the boot does not wait for it.
  std::vector<LoginErrorEvent> errors;
  struct Listener {
    std::vector<LoginErrorEvent>* errors;
    void On(const LoginErrorEvent& e) { errors->push_back(e); }
  } listener{&errors};
  // Subscribing after the load means the boot's own login error has already gone by. The list
  // therefore holds just what the test sends later, which the count of 1 at the end relies on.
  project.Resolve<IMessageBus>()->Subscribe<LoginErrorEvent>(&listener, &Listener::On);
  // Register rather than Login is expected because the fixture's in-memory preferences start
  // without a stored player id.
  EXPECT_TRUE(log.Contains("#Server# User/Register not sent"));
  Step(3);
  TaskManager* boot = kernel->tasks.Get();
  ASSERT_NE(boot, nullptr);
  EXPECT_TRUE(boot->bootCompleted());
  EXPECT_TRUE(log.Contains("#Kernel# Starting kernel initial tasks."));
  EXPECT_TRUE(log.Contains("#Tasks# InitControllers completed."));
  EXPECT_TRUE(log.Contains("#Tasks# LoginOrRegister started at"));
  EXPECT_FALSE(log.Contains(platform::LogLevel::Error, "")) << log.Dump();
  EXPECT_FALSE(log.Contains(platform::LogLevel::Warning, "Unable to enter current scene"));

  // The splash covers the start with a tip and the boot's progress, then goes; an
  // offline login shows no popup.
  auto* splash = engine.FindObjectOfType<SplashScreen>();
  ASSERT_NE(splash, nullptr);
  // At 0.6 seconds the splash may be fully shown or still animating, so either state passes; the
  // boot graph itself has finished, hence the progress of 1.
  StepSeconds(0.6f);
  EXPECT_TRUE(splash->IsVisible() || splash->IsTransitioning());
  EXPECT_EQ(splash->tipLabel->GetText(), platform::Localization::Shared().GetText(splash->TipKey(), "UI"));
  EXPECT_FLOAT_EQ(splash->Progress(), 1);
  StepSeconds(2);
  EXPECT_FALSE(splash->Owner().ActiveInHierarchy());
  // The popup's object is expected to be inactive at this point, so the search passes true to
  // reach it; without it a hidden popup could be missed.
  auto* popup = engine.FindObjectOfType<LoginErrorPopup>(true);
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->Owner().ActiveSelf());
  // A server's refusal reaches the player.
  project.Resolve<IMessageBusGlobalSubscriber>()->Notify(LoginErrorEvent(2, ErrorCodes::ResultSessionAnotherDevice));
  StepSeconds(0.5f);
  EXPECT_TRUE(popup->IsVisible());
  EXPECT_EQ(popup->errorMessageLabel->GetText(),
            platform::Localization::Shared().GetText("UI_LOGIN_ERROR_MESSAGE", "UI"));
  // The number is the event's second argument, the error code, put through the localised format;
  // the first argument, 2, is not shown. As 101 is not the proxy error, the general login message
  // stands above it.
  EXPECT_EQ(popup->errorCodeLabel->GetText(), "Error code: 101");

  // The framework outlives the game's scene changes; later objects are injected with it.
  engine.LoadScene("Snake - LevelRunner");
  Step(2);
  EXPECT_NE(engine.Find("ProjectContext/Kernel"), nullptr);
  // The same pointer as before the scene change shows that the kernel survived, not that a new one
  // was bound in its place.
  EXPECT_EQ(project.Resolve<Kernel>().get(), kernel.get());
  platform::SceneObject& later = engine.CreateObject("Later");
  // The component is added inside a batch because the engine injects at the batch's end; a
  // non-null settings field afterwards proves that the project container still serves new objects.
  engine.BeginBatch();
  auto& task = engine.CreateObject("LaterTask", &later.GetTransform()).AddComponent<TaskLoginOrRegister>();
  engine.EndBatch();
  EXPECT_NE(task.settings, nullptr);
  EXPECT_EQ(errors.size(), 1u);  // the test's own: the boot's came before anyone here subscribed
}

// Stands in for the server's user calls: it notes which call was made and keeps its callbacks, so
// a test decides when and how the server answers. Nothing is answered by itself. Just the latest
// pair is kept, so a test that needs an older call's callbacks must copy them before the next
// attempt.
class FakeUserCalls : public ICallUserController {
 public:
  std::vector<std::string> sent;
  Completed completed;
  Failed failed;
  void Register(Completed c, Failed f, const std::optional<GeoIpResult>&) override { Keep("Register", c, f); }
  void Login(Completed c, Failed f, const std::optional<GeoIpResult>&) override { Keep("Login", c, f); }

 private:
  void Keep(const char* what, Completed& c, Failed& f) {
    sent.push_back(what);
    completed = std::move(c);
    failed = std::move(f);
  }
};

// Runs the login task alone against a small project container: a message bus, the two game models
// and the fake calls. Answers from the task are collected as short strings in the order they
// arrive, so a test can compare the whole history at once.
class LoginTaskTest : public BootTest {
 protected:
  LoginTaskTest() {
    platform::di::MethodInstaller fakes([this](platform::di::Container& c) {
      // The fake already exists here: member initialisers run before the constructor's body,
      // although the member is declared further down.
      c.Bind<ICallUserController>().FromInstance(calls);
      c.BindInterfacesAndSelfTo<GameStaticModel<>>().AsSingle();
      c.BindInterfacesAndSelfTo<GameDynamicModel>().AsSingle();
    });
    DIMessageBusInstaller bus;
    platform::di::Container& project = platform::di::ProjectContext::Create({&bus, &fakes});
    dynamicModel = project.Resolve<GameDynamicModel>();
    // Both subscriptions are made before the task exists, so no event it sends can be missed.
    project.Resolve<IMessageBusGlobalSubscriber>()->Subscribe<LoginOkEvent>(this, &LoginTaskTest::OnOk);
    project.Resolve<IMessageBusGlobalSubscriber>()->Subscribe<LoginErrorEvent>(this, &LoginTaskTest::OnError);
    platform::di::EngineInjection::Of(engine);
    engine.BeginBatch();
    task = &Make("Login").AddComponent<TaskLoginOrRegister>();
    engine.EndBatch();  // injected by the engine with the project container
  }
  void OnOk(const LoginOkEvent&) { events.push_back("ok"); }
  void OnError(const LoginErrorEvent& e) {
    // Result first, then error code: LoginErrorEvent(2, 101) becomes "error 2/101".
    events.push_back("error " + std::to_string(e.result) + "/" + std::to_string(e.errorCode));
  }

  std::shared_ptr<FakeUserCalls> calls = std::make_shared<FakeUserCalls>();
  std::shared_ptr<GameDynamicModel> dynamicModel;
  TaskLoginOrRegister* task = nullptr;
  std::vector<std::string> events;
};

TEST_F(LoginTaskTest, RegistersWithoutALocalIdLogsInWithOneAndCompletesAfterLoginOk) {
  // The variable arrives typed as "string"; the successful login is expected to retype this entry
  // as "image", which is checked after the answer.
  GameVariableModel picture{"banner+ImageSprite", "string", "a.png"};
  dynamicModel->gameVariables["banner+ImageSprite"] = picture;
  task->WaitDependencies();
  EXPECT_THAT(calls->sent, ::testing::ElementsAre("Register"));
  // The answer is delivered by hand and handled at once, so the event and the completion can be
  // checked without stepping the engine.
  calls->completed();
  EXPECT_THAT(events, ::testing::ElementsAre("ok"));
  EXPECT_TRUE(task->IsCompleted());  // no picture to wait for in this build
  EXPECT_EQ(dynamicModel->gameVariables["banner+ImageSprite"].Type, "image");

  // The fixture made this same object the current preferences, so the task sees the id on its next
  // start and chooses Login instead of Register.
  prefs->SetString("lpid", "u7");
  task->WaitDependencies();
  EXPECT_THAT(calls->sent, ::testing::ElementsAre("Register", "Login"));
}

TEST_F(LoginTaskTest, AFailureReportsItsCodesAndNeverCompletesAndStaleAnswersAreIgnored) {
  task->WaitDependencies();
  // Copied out now, because the second attempt overwrites both callbacks in the fake.
  auto firstFailed = calls->failed;
  auto firstCompleted = calls->completed;
  firstFailed(2, ErrorCodes::ResultSessionAnotherDevice);
  EXPECT_THAT(events, ::testing::ElementsAre("error 2/101"));
  // Lets a second of engine time pass, so that a completion arriving late, on a later frame, would
  // be caught as well.
  StepSeconds(1.0f);
  EXPECT_FALSE(task->IsCompleted());

  task->WaitDependencies();  // a restart of the graph: a new attempt
  firstCompleted();          // the old call's late answer
  // The history still holds the one error: the late success neither sent an "ok" nor completed the
  // new attempt.
  EXPECT_THAT(events, ::testing::ElementsAre("error 2/101"));
  EXPECT_FALSE(task->IsCompleted());
  // These callbacks now belong to the second attempt, so this answer counts.
  calls->completed();
  EXPECT_TRUE(task->IsCompleted());
}

TEST_F(BootTest, ASyncErrorRestartsOnlyThroughTheControllerFace) {
  DIMessageBusInstaller bus;
  platform::di::Container& project = platform::di::ProjectContext::Create({&bus});
  // The graph and its step are made under this object, so destroying it at the end takes the
  // manager, the graph and the step together.
  platform::SceneObject& object = Make("Restart");
  auto& manager = object.AddComponent<RestartManager>();
  auto& graph = Make("Graph", &object).AddComponent<TaskManager>();
  auto& step = Make("Step", &object).AddComponent<testing::ProbeTask>();
  graph.tasks.emplace_back(&step);
  manager.restartTasks = &graph;
  // No batch is used here, so the manager is handed the container directly, and before the first
  // event is sent.
  manager.Inject(project);
  platform::testing::LogCapture log;

  // The same event is sent through both faces of the bus: the plain one must leave the step
  // unstarted, the global subscriber's must start it exactly once.
  project.Resolve<IMessageBus>()->Notify(SyncErrorEvent(3));
  EXPECT_EQ(step.starts, 0);
  project.Resolve<IMessageBusGlobalSubscriber>()->Notify(SyncErrorEvent(3));
  EXPECT_EQ(step.starts, 1);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Sync Error event received"));
  // A restart leaves the inactivity check disabled until EnableRestart is called.
  EXPECT_TRUE(manager.isInactivityCheckDisabled());
  manager.EnableRestart();
  EXPECT_FALSE(manager.isInactivityCheckDisabled());

  engine.DestroyNow(object);  // unsubscribes
  // There is no assertion to follow: the test passes if the event does not reach the destroyed
  // manager. The references to the manager and the step must not be read after the destruction.
  project.Resolve<IMessageBusGlobalSubscriber>()->Notify(SyncErrorEvent(3));
}

}  // namespace
}  // namespace framework
