// The session's life cycle through the authored core scene against the loopback reference
// server: the first start registers, a sync error and a long time in the background each
// restart the kernel through the authored restart graph and come back logged in, and the
// idle graph starts once after a minute without a touch; the telemetry queue leaves over
// the server's call. Also the catalogue's own steps.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "framework/kernel/boot/CoreSceneTestSupport.h"
#include "framework/kernel/boot/Kernel.h"
#include "framework/kernel/boot/KernelComponents.h"
#include "framework/kernel/boot/KernelTasks.h"
#include "framework/kernel/boot/RestartManager.h"
#include "framework/kernel/bus/DIMessageBusInstaller.h"
#include "framework/kernel/data/GameStaticModel.h"
#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/kernel/data/SessionEvents.h"
#include "framework/kernel/data/UserController.h"
#include "framework/kernel/ui/KernelUiComponents.h"
#include "framework/meta/clans/DiClanSystemInstaller.h"
#include "framework/meta/installers/MetaInstallers.h"
#include "framework/server/CoreServerSettings.h"
#include "framework/server/installer/DICoreServerInstaller.h"
#include "framework/server/testing/ReferenceGame.h"
#include "framework/server/testing/ReferenceServer.h"
#include "framework/services/ads/DIVideoAdInstaller.h"
#include "framework/services/analytics/DIAnalyticsControllerInstaller.h"
#include "framework/services/analytics/attribution/AppsflyerTasks.h"
#include "framework/services/telemetry/BiGameEventSystem.h"
#include "framework/services/telemetry/DIBiGameEventInstaller.h"
#include "platform/di/Context.h"
#include "platform/di/EngineInjection.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Template.h"
#include "platform/input/InputSystem.h"
#include "platform/sdk/crash/CrashReporter.h"
#include "platform/system/Application.h"
#include "platform/system/Preferences.h"
#include "platform/system/TempFolder.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"
#include "platform/text/Culture.h"
#include "platform/text/Localization.h"
#include "platform/ui/UiComponents.h"

namespace framework {
namespace {

constexpr const char* CORE_SETTINGS = "Settings/CoreServerSettings";

// Runs the whole session against a real server object. Boot must come first in each test, because
// it fills project and restarts, which the helpers below use without a null check.
class SessionLifeCycleTest : public testing::CoreSceneTest {
 protected:
  ~SessionLifeCycleTest() override {
    // The override outlives the fixture unless it is removed; a later test would then load
    // settings that point to a stopped server.
    platform::Resources::Override<CoreServerSettings>(CORE_SETTINGS, nullptr);
    server.Stop();
  }

  // The authored core scene over the reference server, with the framework's own game-data
  // installer and plain tasks in the game's components' places, beside a menu scene.
  void Boot() {
    ASSERT_TRUE(server.Start());
    auto authored = platform::Resources::Load<CoreServerSettings>(CORE_SETTINGS);
    ASSERT_NE(authored, nullptr);
    // Works on a copy, so the address of the test server does not end up in the loaded asset.
    auto settings = std::make_shared<CoreServerSettings>(*authored);
    settings->UseServer(server.BaseUrl());
    platform::Resources::Override<CoreServerSettings>(CORE_SETTINGS, settings);

    const std::string text = FrameworkCoreSceneText();
    ASSERT_FALSE(text.empty());
    RegisterCoreScene(text);
    engine.RegisterScene("Snake - Menu", [](platform::Scene& s) { s.CreateObject("Menu"); });
    engine.LoadScene("Snake - Menu");
    // Loaded additively, so the menu scene stays open beside the core scene and the kernel can
    // find it as its current scene.
    engine.LoadScene("Snake - Core", platform::LoadSceneMode::Additive);
    ASSERT_TRUE(platform::di::ProjectContext::Exists());
    project = &platform::di::ProjectContext::Instance();
    // A plain pointer that does not keep the component alive; it is good as long as the core
    // scene's objects are.
    restarts = project->Resolve<RestartManager>().get();
  }

  // Frames of DT, a millisecond of real time apart, until done holds or 10 s of real time pass.
  bool StepUntil(const std::function<bool()>& done) {
    // The limit is in real time because the server's replies take real time, however many frames
    // are stepped meanwhile.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < limit) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asks once more, so a condition met by the very last frame still counts and a timeout returns
    // false.
    return done();
  }
  // logins is the total since the server started, so successive restarts pass 1, 2, 3. The count
  // is compared for equality: a surplus login makes the wait time out. The request alone is not
  // enough, as the restart graph and the kernel's boot must have ended too.
  bool LoggedInAgain(size_t logins) {
    return StepUntil([&] {
      return server.RequestCount("User/Login") == logins && !restarts->IsRestarting() &&
             log.Contains("#Tasks# LoginOrRegister completed") && BootCompleted();
    });
  }
  bool BootCompleted() {
    TaskManager* boot = project->Resolve<Kernel>()->tasks.Get();
    return boot && boot->bootCompleted();
  }
  // Counts matching lines, not occurrences, since the last log.Clear().
  size_t Lines(std::string_view fragment) const {
    size_t count = 0;
    for (const platform::testing::LoggedLine& line : log.Lines())
      count += line.text.find(fragment) != std::string::npos;
    return count;
  }
  // Restart writes this line just before it starts the graph, and an ignored trigger writes a
  // different one, so this is the number of restarts carried out since the log was cleared.
  size_t Restarts() const { return Lines("#Kernel# Restarting"); }

  testing::ReferenceServer server;
  testing::ReferenceGame game{server};
  platform::testing::LogCapture log;
  platform::di::Container* project = nullptr;
  RestartManager* restarts = nullptr;
};

// Walks one session through three restarts. Each stage waits for the login of the one before it,
// because a trigger during a running restart would be ignored and the counts would no longer
// match.
TEST_F(SessionLifeCycleTest, ARestartComesBackLoggedInAfterASyncErrorOrAMinuteAway) {
  Boot();

  // The first start registers and keeps the new id; the crash reporter files under it.
  ASSERT_TRUE(StepUntil([&] { return log.Contains("#Tasks# LoginOrRegister completed") && BootCompleted(); }))
      << log.Dump();
  EXPECT_EQ(server.RequestCount("User/Register"), 1u);
  EXPECT_EQ(server.RequestCount("User/Login"), 0u);
  EXPECT_TRUE(log.Contains(
      "#Kernel# Restart graph: StopVideoAds (TaskStopVideoAds), StopKernel (TaskStopKernel), StopWebCallEngine "
      "(TaskStopWebCallEngine), EnterInitialScene (TaskEnterInitialScene), StartKernel (TaskStartKernel)"))
      << log.Dump();
  EXPECT_TRUE(log.Contains("#Kernel# Idle graph: EnableInactivityCheck (TaskEnableInactivityCheck)"));
  auto user = project->Resolve<UserModel>();
  ASSERT_FALSE(user->id_user.empty());
  EXPECT_EQ(project->Resolve<IGameStaticModel>()->LocalUserId(), user->id_user);
  EXPECT_EQ(project->Resolve<UserController>()->Model(), user);
  // Waits instead of comparing at once, as the reporter may receive the id some frames after the
  // boot has completed.
  ASSERT_TRUE(StepUntil([&] { return platform::sdk::CrashReporter::Shared().UserId() == user->id_user; }));
  EXPECT_FALSE(log.Contains(user->id_user)) << "the user id is a credential";

  // A sync error restarts once, also when it comes twice; the session is opened by login.
  auto bus = project->Resolve<IMessageBusGlobalSubscriber>();
  // No frame passes between the two events: the first starts the graph, the second finds it still
  // running and is dropped, so one restart is logged.
  bus->Notify(SyncErrorEvent(5));
  bus->Notify(SyncErrorEvent(5));
  EXPECT_EQ(Restarts(), 1u);
  // Also removes the error line that the sync error handler writes, which would fail the check for
  // errors further down.
  log.Clear();
  ASSERT_TRUE(LoggedInAgain(1)) << log.Dump();
  // Still one registration: the second session used the id kept from the first.
  EXPECT_EQ(server.RequestCount("User/Register"), 1u);
  EXPECT_EQ(project->ResolveAll<Kernel>().size(), 1u);
  EXPECT_EQ(project->Resolve<Kernel>()->currentScene->sceneName, "Snake - Menu");

  // 59 s away does not restart; 60 s does (on the server clock).
  engine.SendApplicationPause(true);
  // Each pause stores a new start time, so the 59 s here and the 60 s below do not add up: 59
  // stays under the limit, 60 meets it.
  engine.AdvanceWallClock(59);
  engine.SendApplicationPause(false);
  Step(5);
  EXPECT_EQ(Restarts(), 0u);
  engine.SendApplicationPause(true);
  engine.AdvanceWallClock(60);
  engine.SendApplicationPause(false);
  EXPECT_EQ(Restarts(), 1u);
  log.Clear();
  ASSERT_TRUE(LoggedInAgain(2)) << log.Dump();
  EXPECT_FALSE(log.Contains(platform::LogLevel::Error, "")) << log.Dump();

  // While an ad is on screen the checks are off: time away restarts only once it has gone.
  const auto away = [&] {
    engine.SendApplicationPause(true);
    // 120 s is twice the limit, so when nothing restarts, the cause is the switched-off check and
    // not a short absence.
    engine.AdvanceWallClock(120);
    engine.SendApplicationPause(false);
  };
  restarts->DisableRestart();
  away();
  Step(5);
  EXPECT_EQ(Restarts(), 0u);
  restarts->EnableRestart();
  // Needs a new absence: the one spent with the checks off is not made up for when they are
  // switched on again.
  away();
  EXPECT_EQ(Restarts(), 1u);
  ASSERT_TRUE(LoggedInAgain(3)) << log.Dump();
}

TEST_F(SessionLifeCycleTest, TheIdleGraphStartsOnceAfterAMinuteWithoutATouch) {
  Boot();
  ASSERT_TRUE(StepUntil([&] { return BootCompleted(); }));
  const auto idleStarts = [&] { return Lines("starting the idle graph"); };
  auto& input = platform::InputSystem::Of(engine);
  // Pointer 0 is the one the idle check watches. No Up follows yet, so it counts as held during
  // the next 90 s.
  input.InjectPointer({0, platform::PointerPhase::Down, {10, 10}});
  StepSeconds(90);  // a held touch is not idle
  EXPECT_EQ(idleStarts(), 0u);
  input.InjectPointer({0, platform::PointerPhase::Up, {10, 10}});
  // Idle time starts at the release, so the 90 s before it do not matter: 59 s is under the limit,
  // and the 1.5 s that follow bring it to 60.5 s.
  StepSeconds(59);
  EXPECT_EQ(idleStarts(), 0u);
  StepSeconds(1.5f);
  EXPECT_EQ(idleStarts(), 1u);

  // The graph arms the check again; a running tutorial holds it.
  project->Resolve<UserModel>()->isTutorialRunning = true;
  // 70 s is past the limit, which shows that the graph had armed the check again and that only the
  // tutorial holds it back.
  StepSeconds(70);
  EXPECT_EQ(idleStarts(), 1u);
  project->Resolve<UserModel>()->isTutorialRunning = false;
  // One frame is enough, because the tutorial did not reset the touch time and the limit has long
  // passed.
  Step();
  EXPECT_EQ(idleStarts(), 2u);
}

TEST_F(SessionLifeCycleTest, AwakeIsSentOncePerLocalDayAndNotInTheFirstNinetySeconds) {
  Boot();
  // Reads the stored day instead of the analytics event; the day is written in the same step that
  // sends it.
  const auto awakes = [&] { return prefs->GetString(RestartManager::LAST_AWAKE_KEY_DAY); };
  const std::string firstDay = RestartManager::LocalDayText();
  // The first check comes after 90 s: at 89 s nothing is stored, at 91 s the day is.
  StepSeconds(89);
  EXPECT_EQ(awakes(), "");
  StepSeconds(2);
  EXPECT_EQ(awakes(), firstDay);
  engine.AdvanceWallClock(86'400);
  // Checks come about every 90 s of game time, and moving the wall clock does not hasten them. The
  // second one is due near 180 s, which 91 + 91 = 182 reaches.
  StepSeconds(91);
  EXPECT_NE(awakes(), firstDay);
  EXPECT_EQ(awakes(), RestartManager::LocalDayText());
}

TEST_F(SessionLifeCycleTest, TheQueueLeavesOverTheServerCallOnceTheServerSwitchesItOn) {
  platform::testing::TempFolder data;  // the queue's file starts empty
  const auto formerData = platform::Application::PersistentDataPath();
  // Set before Boot, which builds the container and its services, so the queue finds the empty
  // folder from the start.
  platform::Application::SetPersistentDataPath(data.Path());
  Boot();
  ASSERT_TRUE(StepUntil([&] { return log.Contains("#Tasks# LoginOrRegister completed") && BootCompleted(); }))
      << log.Dump();
  auto queue = project->Resolve<BiGameEventSystem>();
  ASSERT_NE(queue, nullptr);
  EXPECT_FALSE(queue->SystemActive());  // no reply switched it on
  // Puts the switch straight into the game's variables, in place of a server reply that would
  // carry it.
  GameVariableModel active{BiGameEventSystem::SYSTEM_ACTIVE_KEY, "string", "True", {}};
  project->Resolve<IGameDynamicModel>()->GetGameVariables().insert_or_assign(active.Name, active);
  queue->SetDataProvider(queue->DataProvider());  // reads the server variables again

  BiGameEventModel record;
  record.event_name = "goal_reached";
  record.current_goal = "G1";
  queue->EnqueueEvent(record);
  queue->ForceSendEvents();
  // An empty queue alone could mean that the batch is still on its way, so the end of sending is
  // awaited too.
  ASSERT_TRUE(StepUntil([&] { return queue->Queued().empty() && !queue->SendingEvents(); })) << log.Dump();
  const auto records = server.TelemetryRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].at("event_name"), "goal_reached");
  EXPECT_EQ(server.RequestCount("GameDataEvents/SendEvents"), 1u);
  // The recording sender stands for the other way out; it stays empty, so the record left over the
  // server's call and was not sent twice.
  EXPECT_TRUE(project->Resolve<RecordingBiGameEventSender>()->Sent().empty());
  platform::Application::SetPersistentDataPath(formerData);
}

// A restart graph with a step that never ends: a trigger while it is young is ignored, one
// after the limit (time played or time away) starts it again.
// A step that starts and never completes.
struct Stuck : Task {
  // Counts the starts, so a graph that was started again shows 2. DoStart does not report
  // completion, which keeps IsRestarting true for as long as a test needs it.
  int starts = 0;
  void DoStart() override { ++starts; }
};

class RestartManagerTest : public platform::testing::EngineTest {};

TEST_F(RestartManagerTest, AStaleRestartDoesNotSwallowTheNextOne) {
  struct Case {
    const char* name;
    double playedSeconds;
    double awaySeconds;
    int starts;
  };
  // With a limit of 120 s: 115 s played is young and keeps one start, 121 s played is stale by
  // real time, and 1 s played with 3600 s away is stale by the wall clock alone.
  for (const Case c : {Case{"young", RestartManager::RESTART_STALE_SECONDS - 5, 0, 1},
                       Case{"played past the limit", RestartManager::RESTART_STALE_SECONDS + 1, 0, 2},
                       Case{"an hour away", 1, 3600, 2}}) {
    SCOPED_TRACE(c.name);
    platform::testing::LogCapture log;
    Stuck& stuck = Make("Stuck").AddComponent<Stuck>();
    TaskManager& graph = Make("Graph").AddComponent<TaskManager>();
    graph.tasks = {platform::Ref<Task>(&stuck)};
    RestartManager& restarts = Make("Restarts").AddComponent<RestartManager>();
    restarts.restartTasks = &graph;
    Step();

    restarts.Restart();
    ASSERT_EQ(stuck.starts, 1);
    StepSeconds(static_cast<float>(c.playedSeconds));
    // Zero in the first two cases, so there the time played decides.
    engine.AdvanceWallClock(c.awaySeconds);
    restarts.Restart();
    EXPECT_EQ(stuck.starts, c.starts);
    // The ignored trigger and the new start exclude each other, so the message must appear in
    // exactly the case with one start.
    EXPECT_EQ(log.Contains("#Kernel# A restart is already running"), c.starts == 1);
    EXPECT_TRUE(restarts.IsRestarting());
    if (c.starts == 2) {
      EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, " s ago never ended: starting it again"));
      EXPECT_LT(restarts.RestartAge(), 1.0) << "the age counts from the new start";
    }
  }
}

TEST_F(RestartManagerTest, TheRestartTaskRunsTheGraphAndCompletes) {
  Stuck& step = Make("Step").AddComponent<Stuck>();
  TaskManager& graph = Make("Graph").AddComponent<TaskManager>();
  graph.tasks = {platform::Ref<Task>(&step)};
  RestartManager& restarts = Make("Restarts").AddComponent<RestartManager>();
  restarts.restartTasks = &graph;
  TaskRestart& task = Make("Restart").AddComponent<TaskRestart>();
  // The deleter does nothing because the scene object owns the component; a normal shared pointer
  // would delete it a second time.
  task._restartManager = std::shared_ptr<RestartManager>(&restarts, [](RestartManager*) {});
  platform::testing::LogCapture log;
  task.TryStart();
  // The restart task is done once the graph has been started; it does not wait for the graph,
  // whose only step is still unfinished below.
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_TRUE(log.Contains("#Kernel# Restarting"));
  EXPECT_EQ(step.starts, 1) << "the graph ran";
  EXPECT_TRUE(restarts.IsRestarting());
}

class CatalogueTest : public platform::testing::EngineTest {};

TEST_F(CatalogueTest, WaitsUnloadsAndStopsTheCallEngineOnlyWhenItIsIdle) {
  struct Engine : IWebCallEngine {
    bool lazy = false;
    int stops = 0;
    void AddNewCall(std::shared_ptr<CallBase>) override {}
    void InitEngine() override {}
    void Stop() override { ++stops; }
    bool IsLazy() const override { return lazy; }
  };
  auto calls = std::make_shared<Engine>();
  auto& stop = Make("Stop").AddComponent<TaskStopWebCallEngine>();
  stop._webEngine = calls;
  calls->lazy = true;
  stop.WaitDependencies();
  StepSeconds(0.05f);
  EXPECT_FALSE(stop.IsCompleted());  // never before 0.1 s
  // 0.05 + 0.1 = 0.15 s, past the minimum wait, with the engine idle throughout.
  StepSeconds(0.1f);
  EXPECT_TRUE(stop.IsCompleted());
  EXPECT_EQ(calls->stops, 1);
  calls->lazy = false;
  // Starts the completed task once more. The engine is busy now, so even a full second, ten times
  // the minimum, does not complete it.
  stop.WaitDependencies();
  StepSeconds(1);
  EXPECT_FALSE(stop.IsCompleted());
  calls->lazy = true;
  StepSeconds(0.15f);
  EXPECT_TRUE(stop.IsCompleted());

  auto& wait = Make("Wait").AddComponent<TaskWait>();
  wait.secondsToWait = 0.5f;
  wait.WaitDependencies();
  // 0.4 s is under the 0.5 s asked for; another 0.2 s makes 0.6 s and passes it.
  StepSeconds(0.4f);
  EXPECT_FALSE(wait.IsCompleted());
  StepSeconds(0.2f);
  EXPECT_TRUE(wait.IsCompleted());

  engine.RegisterScene("Extra", [](platform::Scene& s) { s.CreateObject("X"); });
  auto& unload = Make("Unload").AddComponent<TaskUnloadScene>();
  unload.sceneName = "Extra";
  unload.WaitDependencies();
  EXPECT_TRUE(unload.IsCompleted());  // not loaded
  engine.LoadScene("Extra", platform::LoadSceneMode::Additive);
  unload.WaitDependencies();
  EXPECT_FALSE(unload.IsCompleted());
  // Unloading takes some frames, so the task gets up to ten; the bound keeps a task that does not
  // finish from hanging the test.
  ASSERT_TRUE([&] {
    for (int i = 0; i < 10 && !unload.IsCompleted(); ++i) Step();
    return unload.IsCompleted();
  }());
  EXPECT_EQ(engine.GetScene("Extra"), nullptr);
}

// A Turkish culture formats as American English after the locale is set; others stay.
TEST_F(CatalogueTest, TheLocaleSwapsATurkishCultureForAmericanEnglish) {
  // Copied into a string of its own, since the current culture changes below and the name is
  // needed to restore it.
  const std::string before(platform::Culture::Current().Name());
  for (const auto& [culture, after] : {std::pair<const char*, const char*>{"tr-TR", "en-US"}, {"de-DE", "de-DE"}}) {
    SCOPED_TRACE(culture);
    ASSERT_TRUE(platform::Culture::SetCurrent(culture));
    // The language arguments are the same in both rounds, so a different result can come only from
    // the culture.
    TaskInitLocale::Apply(KernelSettings::LANGUAGE_CODE::DISABLED, false, "English", [](const std::string&) {});
    EXPECT_EQ(platform::Culture::Current().Name(), after);
  }
  // The culture is shared by the whole process, so it must be put back for the tests that follow.
  platform::Culture::SetCurrent(before);
}

TEST_F(CatalogueTest, TheLocaleIsChosenOnceAndEnterSceneTakesTheNameOverTheId) {
  using Code = KernelSettings::LANGUAGE_CODE;
  // With true the given code decides, so EN beats Spanish; with false the language name does,
  // giving ES. With true and DISABLED the result is EN, even for German.
  EXPECT_EQ(TaskInitLocale::ChooseLanguage(true, Code::EN, "Spanish"), "EN");
  EXPECT_EQ(TaskInitLocale::ChooseLanguage(false, Code::EN, "Spanish"), "ES");
  EXPECT_EQ(TaskInitLocale::ChooseLanguage(true, Code::DISABLED, "German"), "EN");
  auto& locale = Make("Locale").AddComponent<TaskInitLocale>();
  locale.WaitDependencies();
  EXPECT_TRUE(locale.IsCompleted());
  EXPECT_TRUE(locale.dontRunAgain);

  platform::SceneObject& kernelObject = Make("Kernel");
  // The deleter does nothing, as the scene object owns the kernel component.
  auto kernel = std::shared_ptr<Kernel>(&kernelObject.AddComponent<Kernel>(), [](Kernel*) {});
  auto settings = std::make_shared<KernelSettings>();
  for (auto [name, id] : {std::pair<const char*, int32_t>{"A", 1}, {"B", 2}}) {
    auto scene = std::make_shared<SceneModel>();
    scene->sceneName = name;
    scene->id = id;
    scene->loadType = SceneModel::LOAD_TYPE::SYNC;
    settings->scenes.push_back(scene);
  }
  kernel->settings = settings;
  engine.RegisterScene("A", [](platform::Scene& s) { s.CreateObject("InA"); });
  engine.RegisterScene("B", [](platform::Scene& s) { s.CreateObject("InB"); });
  // The kernel and the task must survive entering the new scene, which would otherwise take them
  // away with the old one.
  engine.DontDestroyOnLoad(kernelObject);
  auto& enter = Make("Enter").AddComponent<TaskEnterScene>();
  engine.DontDestroyOnLoad(enter.Owner());
  enter._kernel = kernel;
  // Id and name disagree on purpose: 1 belongs to A, the name is B. Finding InB and no InA
  // afterwards shows that the name won.
  enter.sceneId = 1;
  enter.sceneName = "B";
  enter.WaitDependencies();
  EXPECT_TRUE(enter.IsCompleted());  // at once, before the change
  Step(5);
  EXPECT_NE(engine.Find("InB"), nullptr);
  EXPECT_EQ(engine.Find("InA"), nullptr);
}

}  // namespace
}  // namespace framework
