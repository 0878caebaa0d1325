/*
 * Checks the kernel's start-up and its scene changes on a test engine that is stepped by hand. The
 * fixture builds two controlled scenes, one additive scene and a kernel on an object that outlives
 * scene loads. Each graph holds a ProbeTask that writes to one shared trace when it starts, so a
 * test can read the order of boot, exit and enter steps from it. A test keeps a phase open by
 * clearing completeOnStart, looks at the kernel's flags, and then calls Complete to let the change
 * go on.
 */
#include "framework/kernel/boot/Kernel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/kernel/boot/SceneController.h"
#include "framework/kernel/tasks/TaskTestSupport.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/testing/LogCapture.h"
#include "platform/tween/Tweens.h"

namespace framework {
namespace {

using ::testing::ElementsAre;
using testing::ProbeTask;

// A screen whose show animation releases the kernel when the test says so.
class SlowScreen : public Game::UI::LoadingScreen {
 public:
  int hides = 0;
  // Stands in for the end of the show animation, which lets the kernel's wait for the screen
  // finish.
  void FinishShow() { PostShow(); }

 protected:
  platform::tween::Sequence ShowInternal() override {
    platform::tween::Sequence s = platform::tween::NewSequence();
    // Far longer than any test steps, so the show ends only through FinishShow.
    s.AppendInterval(1000);
    return s;
  }
  platform::tween::Sequence HideInternal() override {
    // Counted so that a test can tell a change that reached its end from one that was replaced.
    ++hides;
    return platform::tween::NewSequence();
  }
};

class KernelTest : public platform::testing::EngineTest {
 protected:
  KernelTest() {
    // Makes Menu the initial scene: the start-up enters it through its controller, but a later
    // change to it runs no enter tasks.
    settings->initialSceneId = 1;
    AddScene("Menu", 1, "MenuController", SceneModel::LOAD_TYPE::SYNC);
    AddScene("Level", 2, "LevelController", SceneModel::LOAD_TYPE::ASYNC);
    // No controller and an additive load type: together these make the kernel treat it as a
    // secondary scene.
    AddScene("Extras", 3, "", SceneModel::LOAD_TYPE::ADDITIVE_ASYNC);
    for (const char* name : {"Menu", "Level"}) {
      const std::string scene = name;
      // The name is captured by value because the builder runs later, when the scene is loaded and
      // the loop variable is gone.
      engine.RegisterScene(scene, [this, scene](platform::Scene& s) { BuildControlledScene(s, scene); });
    }
    engine.RegisterScene("Extras", [](platform::Scene& s) { s.CreateObject("Extra"); });
    platform::SceneObject& core = Make("Core");
    // Keeps the kernel and its boot graph alive when a main scene replaces Menu.
    engine.DontDestroyOnLoad(core);
    kernel = &core.AddComponent<Kernel>();
    boot = &Make("Boot", &core).AddComponent<TaskManager>();
    bootTask = &Make("BootTask", &core).AddComponent<ProbeTask>();
    bootTask->isBoot = true;
    bootTask->trace = &trace;
    boot->tasks.emplace_back(bootTask);
    kernel->tasks = boot;
    // Set directly instead of through a container, so the kernel and the tests share the same
    // scene models and a test can still edit the list before Initialize.
    kernel->settings = settings;
    // Initialize looks up the active scene, so Menu has to be loaded before a test calls it. The
    // builders above must be registered by then.
    engine.LoadScene("Menu");
  }

  void AddScene(const std::string& name, int32_t id, const std::string& controller, SceneModel::LOAD_TYPE type) {
    auto scene = std::make_shared<SceneModel>();
    scene->sceneName = name;
    scene->id = id;
    scene->sceneControllerName = controller;
    scene->loadType = type;
    settings->scenes.push_back(scene);
  }

  // "<Scene>Controller" with enter and exit graphs of one task each, "<Scene>.Enter" and
  // "<Scene>.Exit"; the test completes a task left open.
  void BuildControlledScene(platform::Scene& s, const std::string& name) {
    platform::SceneObject& object = s.CreateObject(name + "Controller");
    auto& controller = object.AddComponent<SceneController>();
    for (const char* phase : {"Enter", "Exit"}) {
      platform::SceneObject& graph = engine.CreateObject(name + "." + phase, &object.GetTransform());
      auto& manager = graph.AddComponent<TaskManager>();
      auto& task = graph.AddComponent<ProbeTask>();
      task.isBoot = true;
      task.trace = &trace;
      // Read while the scene is being built, so holdTasks affects only scenes loaded after it is
      // set.
      task.completeOnStart = !holdTasks;
      manager.tasks.emplace_back(&task);
      (std::string(phase) == "Enter" ? controller.enterTasks : controller.exitTasks) = &manager;
    }
  }
  SlowScreen& MakeScreen() {
    platform::SceneObject& object = Make("Screen");
    engine.DontDestroyOnLoad(object);
    return object.AddComponent<SlowScreen>();
  }
  // Gives null when the path isn't found, as for an object in a scene that isn't loaded.
  ProbeTask* TaskOf(const std::string& path) {
    platform::SceneObject* o = engine.Find(path);
    return o ? o->GetComponent<ProbeTask>() : nullptr;
  }

  std::shared_ptr<KernelSettings> settings = std::make_shared<KernelSettings>();
  testing::Trace trace;
  bool holdTasks = false;
  Kernel* kernel = nullptr;
  TaskManager* boot = nullptr;
  ProbeTask* bootTask = nullptr;
};

TEST_F(KernelTest, TheStartUpRunsTheKernelGraphThenEntersTheActiveScene) {
  platform::testing::LogCapture log;
  // Keeps the boot graph open until the test completes the task itself.
  bootTask->completeOnStart = false;
  kernel->Initialize();
  EXPECT_EQ(platform::Time::TargetFrameRate(), 60);
  ASSERT_NE(kernel->currentScene, nullptr);
  EXPECT_EQ(kernel->currentScene->sceneName, "Menu");
  EXPECT_TRUE(log.Contains("#Kernel# Kernel initialized. Start tasks can now be started."));
  EXPECT_TRUE(log.Contains("#Kernel# Starting kernel initial tasks."));
  StepSeconds(2.0f);
  EXPECT_THAT(trace, ElementsAre("BootTask.DoStart@0"));  // the boot holds the scene's enter tasks

  bootTask->Complete();
  // StartUp polls the boot graph once a frame, so the scene is entered a few steps after the task
  // completes, not inside Complete.
  Step(3);
  EXPECT_THAT(trace, ElementsAre("BootTask.DoStart@0", ::testing::StartsWith("Menu.Enter.DoStart@")));
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), 0u);
}

TEST_F(KernelTest, AnActiveSceneTheSettingsDoNotKnowStillRunsTheKernelGraph) {
  platform::testing::LogCapture log;
  // Drops Menu, the first scene added, while the engine still has it active.
  settings->scenes.erase(settings->scenes.begin());
  kernel->Initialize();
  Step(3);
  EXPECT_TRUE(boot->bootCompleted());
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "The initial scene isn't defined in KernelSettings. Add it to fix the error."));
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "Unable to enter current scene from kernel: "));
  EXPECT_THAT(trace, ElementsAre("BootTask.DoStart@0"));
}

TEST_F(KernelTest, ChangesAreRefusedWhileLockedAndReplacedWhileEntering) {
  platform::testing::LogCapture log;
  kernel->Initialize();
  Step(3);
  trace.clear();
  holdTasks = true;  // the Level scene's graphs wait for the test
  // Menu was built before holdTasks was set, so its exit task has to be held back by hand.
  TaskOf("MenuController/Menu.Exit")->completeOnStart = false;

  SlowScreen& screen = MakeScreen();
  // The screen reports to the kernel through this link; without it FinishShow would not release
  // the change.
  screen.Kernel = kernel;
  kernel->EnterScene(2, &screen);
  EXPECT_TRUE(kernel->changingMainScene);
  EXPECT_TRUE(kernel->enterMainSceneLocked);
  EXPECT_EQ(kernel->previousScene->sceneName, "Menu");
  EXPECT_EQ(kernel->currentScene->sceneName, "Level");
  Step(5);
  EXPECT_TRUE(trace.empty());  // waiting for the screen to cover the view

  // Locked: refused and dropped; an added secondary scene is still loaded.
  kernel->EnterScene(1, nullptr);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "EnterScene ignored, already changing scene"));
  // Passes the same lock that has just refused scene 1, because the kernel handles secondary
  // scenes before it tests the lock.
  kernel->EnterScene(3, nullptr);
  EXPECT_EQ(kernel->currentScene->sceneName, "Level");
  Step(2);
  EXPECT_NE(engine.GetScene("Extras"), nullptr);

  screen.FinishShow();
  Step(2);
  EXPECT_THAT(trace, ElementsAre(::testing::StartsWith("Menu.Exit.DoStart@")));
  // The held exit task comes before the load, so Level can't be there yet.
  EXPECT_EQ(engine.GetScene("Level"), nullptr);
  TaskOf("MenuController/Menu.Exit")->Complete();
  float lastProgress = 0;
  // The bound makes a lock that is never released fail the test instead of hanging it.
  for (int i = 0; i < 10 && kernel->enterMainSceneLocked; ++i) {
    Step();
    lastProgress = std::max(lastProgress, screen.Progress());
  }
  EXPECT_FALSE(kernel->enterMainSceneLocked);
  EXPECT_FLOAT_EQ(screen.Progress(), 1.0f);
  EXPECT_NE(engine.GetScene("Level"), nullptr);
  EXPECT_EQ(engine.ActiveScene()->Name(), "Level");
  Step(2);
  EXPECT_NE(TaskOf("LevelController/Level.Enter"), nullptr);
  EXPECT_EQ(TaskOf("LevelController/Level.Enter")->starts, 1);
  // The held enter task keeps the change running with its lock already released, which is the
  // state in which a new change may replace it.
  EXPECT_TRUE(kernel->changingMainScene);

  // Entering: a new change replaces this one, which neither hides its screen nor clears its flags.
  kernel->EnterScene(1, nullptr);
  EXPECT_EQ(kernel->previousScene->sceneName, "Level");
  Step(2);
  EXPECT_TRUE(kernel->enterMainSceneLocked);  // the Level's exit tasks run
  TaskOf("LevelController/Level.Exit")->Complete();
  StepSeconds(1.0f);
  // The replaced change never got as far as hiding its screen, and the new change was given none.
  EXPECT_EQ(screen.hides, 0);
  EXPECT_FALSE(kernel->changingMainScene);
  EXPECT_EQ(engine.ActiveScene()->Name(), "Menu");
  // A change to the initial scene runs the old scene's exit tasks but not its own enter tasks.
  EXPECT_EQ(TaskOf("MenuController/Menu.Enter")->starts, 0);
}

TEST_F(KernelTest, AChangeWithAVisibleScreenToALoadedSceneNeitherWaitsNorLoads) {
  kernel->Initialize();
  Step(3);
  SlowScreen& screen = MakeScreen();
  screen.ShowInstantly();  // already visible: no hand-shake to wait for
  screen.SetProgress(0.25f);
  auto menu = settings->GetSceneById(1);
  // The copy keeps the scene and controller names, so the kernel finds the scene already loaded.
  // It isn't in the settings, which is fine because this EnterScene overload takes the model
  // itself.
  auto again = std::make_shared<SceneModel>(*menu);
  again->id = 7;  // not the initial scene: its enter tasks run
  kernel->EnterScene(again, &screen);
  Step(3);
  EXPECT_FALSE(kernel->changingMainScene);
  // A load behind a screen ends by setting the progress to 1, so an untouched 0.25 shows that none
  // ran.
  EXPECT_FLOAT_EQ(screen.Progress(), 0.25f);
  EXPECT_EQ(screen.hides, 1);
  EXPECT_EQ(TaskOf("MenuController/Menu.Exit")->starts, 1);
  // One start comes from the start-up and one from this change.
  EXPECT_EQ(TaskOf("MenuController/Menu.Enter")->starts, 2);
}

TEST_F(KernelTest, UnknownIdsAndScenesAreLookedUpAsTheSettingsSay) {
  platform::testing::LogCapture log;
  kernel->Initialize();
  kernel->EnterScene(42, nullptr);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "The scene doesn't exist, id: 42"));
  EXPECT_FALSE(kernel->changingMainScene);
  EXPECT_EQ(settings->GetSceneIndexById(42), 0);
  // Level has id 2 and is second in the list, hence index 1; the 0 for id 42 is also Menu's index.
  EXPECT_EQ(settings->GetSceneIndexById(2), 1);
  EXPECT_EQ(settings->GetSceneByName("menu"), nullptr);  // exact names only
}

TEST_F(KernelTest, RestartSceneStopsALockedChangeAndEntersThePreviousScene) {
  kernel->Initialize();
  Step(3);
  // The open exit task holds the change in its locked phase, before any load.
  TaskOf("MenuController/Menu.Exit")->completeOnStart = false;
  kernel->EnterScene(2, nullptr);
  Step(2);
  ASSERT_TRUE(kernel->enterMainSceneLocked);
  kernel->RestartScene();  // the previous scene is Menu again
  EXPECT_EQ(kernel->currentScene->sceneName, "Menu");
  // Had the first change still been waiting, this would have let it go on to load Level; the last
  // check shows that it didn't.
  TaskOf("MenuController/Menu.Exit")->Complete();
  StepSeconds(1.0f);
  EXPECT_FALSE(kernel->changingMainScene);
  EXPECT_FALSE(kernel->enterMainSceneLocked);
  EXPECT_EQ(engine.GetScene("Level"), nullptr);
}

}  // namespace
}  // namespace framework
