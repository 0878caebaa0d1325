/*
 * Exercises the installed module from outside: choosing and chaining tutorials, ids, the generated
 * ids file, stored progress, and a script played with taps. The fixture installs the module over
 * the command-engine fixture, and Add puts tutorials with inline scripts under one repository
 * object. Tests add their tutorials first, then initialize the system, because that is when the
 * tutorials are examined. Results are mostly read from the listener's ordered log and from
 * captured log messages.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/kernel/ui/FilteredInputModule.h"
#include "modules/guidance/commands/TxtCommandsTestKit.h"
#include "modules/guidance/tutorial/TutorialModuleInstallers.h"
#include "platform/testing/LogCapture.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

namespace modules::Morvane::Tutorial {
namespace {

using platform::SceneObject;
using platform::Vec2;
using ::testing::ElementsAre;

// Conditions a test can flip while the system runs; the initial values answer as
// DefaultTutorialCondition does.
class TestCondition : public TutorialConditions {
 public:
  bool start = true;
  bool done = false;
  bool ShouldBeCompleted() const override { return done; }
  bool ShouldStart() const override { return start; }
};

// All callbacks append to one vector, so a test can check their order across tutorials as well as
// their number.
struct ListenerLog : ITutorialEventsListener {
  std::vector<std::string> log;
  void OnTutorialStarted(TutorialController& t) override { log.push_back("started " + t.Id()); }
  void OnTutorialAutocompleted(TutorialController& t) override { log.push_back("auto " + t.Id()); }
  void OnTutorialFinished(TutorialController& t) override { log.push_back("finished " + t.Id()); }
  void OnReturnToGameplay() override { log.push_back("gameplay"); }
};

// The module installed beside the command engine, with tutorials under one repository.
class TutorialModuleTest : public guidance::testing::TxtCommandsTest {
 protected:
  TutorialModuleTest() {
    repositoryObject = &Make("Tutorials");
    repository = &repositoryObject->AddComponent<DefaultTutorialControllerRepository>();
    TutorialModuleInstaller& installer = repositoryObject->AddComponent<TutorialModuleInstaller>();
    installer._repository = repository;
    // Bound before the installer runs, so TutorialServicesInstaller finds a binding and leaves out
    // its default listener.
    container.Bind<ITutorialEventsListener>().FromInstance(listener);
    container.Install(installer);
    system = container.Resolve<ITutorialsSystem>();
  }
  TxtTutorialController& Add(const std::string& name, const std::string& script) {
    SceneObject& o = Make(name, repositoryObject);
    // Keyed by object name, not by id: "First step" and "First-step" get separate entries although
    // their ids are equal.
    conditions[name] = &o.AddComponent<TestCondition>();
    TxtTutorialController& t = o.AddComponent<TxtTutorialController>();
    t.SetText(script);
    // Injected by hand, after the script is set; SetText means that no asset is loaded at start.
    container.Inject(t);
    return t;
  }
  // Call after every Add. It follows the start-up path, with the task enabling the system, and
  // expects the task to complete even when a tutorial stays running.
  void Begin() {
    system->Initialize();
    SceneObject& taskObject = Make("Start");
    TaskTryStartTutorial& task = taskObject.AddComponent<TaskTryStartTutorial>();
    container.Inject(task);
    task.TryStart();
    EXPECT_TRUE(task.IsCompleted());
  }

  SceneObject* repositoryObject = nullptr;
  DefaultTutorialControllerRepository* repository = nullptr;
  std::shared_ptr<ListenerLog> listener = std::make_shared<ListenerLog>();
  std::shared_ptr<ITutorialsSystem> system;
  std::map<std::string, TestCondition*> conditions;
};

TEST_F(TutorialModuleTest, OneRunsAtATimeAfterEnableAndTheNeedlessCompleteUnstarted) {
  Add("A", "WAIT_EVENT a_done");
  Add("B", "WAIT_EVENT b_done");
  Add("C", "WAIT_EVENT c_done");
  system->Initialize();
  // B would be auto-completed by any attempt that looked at it, so the empty log below shows that
  // a disabled system does not get that far.
  conditions["B"]->done = true;
  EXPECT_FALSE(system->TryStartAnyTutorial());  // not enabled: nothing, not even auto-completion
  EXPECT_TRUE(listener->log.empty());
  system->Enable();
  conditions["A"]->start = false;
  // The list is walked in order: A may not start and is passed over, B is already done and is
  // completed without starting, and C is the first that can run.
  EXPECT_TRUE(system->TryStartTutorial(std::vector<std::string>{"A", "B", "C"}));
  EXPECT_THAT(listener->log, ElementsAre("auto B", "started C"));
  EXPECT_FALSE(system->TryStartTutorial("A"));  // one at a time
  // A becomes startable while C runs. The test never asks for it again, so "started A" below shows
  // that finishing C makes the system look for the next tutorial.
  conditions["A"]->start = true;
  system->ActiveTutorial()->Event("c_done");
  Tick();
  EXPECT_THAT(listener->log, ElementsAre("auto B", "started C", "finished C", "started A"));
  system->ActiveTutorial()->Event("a_done");
  Tick();
  // With A and C finished and B auto-completed nothing is left to start, and only now is the
  // return to gameplay reported.
  EXPECT_THAT(listener->log, ::testing::ElementsAreArray(std::vector<std::string>{
                                 "auto B", "started C", "finished C", "started A", "finished A", "gameplay"}));
  EXPECT_FALSE(system->IsAnyTutorialRunning());

  platform::testing::LogCapture log;
  system->CompleteActiveTutorial();
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "no tutorial running"));
  EXPECT_FALSE(system->TryStartTutorial("Z"));
  EXPECT_TRUE(log.Contains("Trying to start tutorial with id: Z, but no tutorial was found with this name"));
}

TEST_F(TutorialModuleTest, IdsKeepLettersDigitsAndUnderscores) {
  EXPECT_EQ(TutorialController::MakeId("First step (2)!"), "Firststep2");
  // The middle dot (U+00B7) and the dash (U+2014) fall in the rejected ranges and vanish like the
  // spaces, while the accented letters keep their two bytes.
  EXPECT_EQ(TutorialController::MakeId("Étape_1 · café—ok"), "Étape_1caféok");
  EXPECT_EQ(TutorialController::MakeId("教程 一"), "教程一");

  // Names that give one id: the load says that only the first can start.
  Add("First step", "WAIT_EVENT a");
  Add("First-step", "WAIT_EVENT b");
  Add("Second", "WAIT_EVENT c");
  platform::testing::LogCapture log;
  system->Initialize();
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "tutorials 'First step' and 'First-step' have the same id "
                                                        "Firststep; only the first can start"));
  // Exactly one warning: the pair is reported once, and "Second" has an id of its own.
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1u);

  // The authoring tools list every id, repeats kept and told.
  EXPECT_THAT(repository->GetTutorialNames(), ElementsAre("Firststep", "Firststep", "Second"));
  // A controller without conditions would log an error in Initialize as well; Add always supplies
  // them, so the single error here is the repeated id.
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Duplicated tutorial name."));
}

TEST_F(TutorialModuleTest, TheIdsFileIsGeneratedAndComparedWithTheOneOnDisk) {
  const std::string text = DefaultTutorialControllerRepository::GenerateFileContent({"Intro", "Shop_2"});
  EXPECT_EQ(text,
            "//Generated automatically from DefaultTutorialControllerRepository \n\n"
            "struct TutorialIds {\n"
            "\tstatic constexpr const char* Intro = \"Intro\";\n"
            "\tstatic constexpr const char* Shop_2 = \"Shop_2\";\n"
            "};\n");
  // The process id in the name keeps test runs going on at the same time from sharing a file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("tutorial_ids_" + std::to_string(::getpid()) + ".h");
  EXPECT_FALSE(DefaultTutorialControllerRepository::CheckFileChanged(file, text)) << "unreadable: no change";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read back.
  std::ofstream(file, std::ios::binary) << text;
  EXPECT_FALSE(DefaultTutorialControllerRepository::CheckFileChanged(file, text));
  EXPECT_TRUE(DefaultTutorialControllerRepository::CheckFileChanged(file, text + "\n"));
  std::filesystem::remove(file);
}

TEST_F(TutorialModuleTest, ProgressIsOneSharedList) {
  auto progress = container.Resolve<ITutorialProgressService>();
  // Taken before anything is completed, yet it shows "Intro" below: the record refers to the
  // service's own list and is not a snapshot.
  TutorialsPersistentData record = progress->GeneratePersistentData();
  progress->Complete("Intro");
  // Completing the same id again must not add a second entry.
  progress->Complete("Intro");
  EXPECT_THAT(*record.completedTutorials, ElementsAre("Intro"));
  TutorialsPersistentData loaded;
  const platform::serial::Result read = platform::serial::PopulateText(loaded, R"({"completedTutorials": ["Shop"]})");
  ASSERT_TRUE(read.ok()) << read.error();
  progress->LoadPersistentData(loaded);
  EXPECT_TRUE(progress->IsCompleted("Shop"));
  // Loading replaces the progress instead of merging into it, so the earlier "Intro" is gone.
  EXPECT_FALSE(progress->IsCompleted("Intro"));
  EXPECT_EQ(platform::serial::WriteText(progress->GeneratePersistentData()),
            R"({"tutorialsSteps":{},"completedTutorials":["Shop"]})");
}

TEST_F(TutorialModuleTest, ATutorialPlaysThroughWithRealTaps) {
  SceneObject& events = Make("EventSystem");
  events.AddComponent<platform::ui::EventSystem>();
  events.AddComponent<framework::FilteredInputModule>();
  platform::ui::Button& play = MakeImage("Play", *canvas, 100, 100, 200, 100).AddComponent<platform::ui::Button>();
  MakeImage("Other", *canvas, 600, 100, 200, 100).AddComponent<platform::ui::Button>();
  // Lays out the canvas now, so the taps below meet buttons at their final places.
  platform::ui::Canvas::ForceUpdateCanvases();
  int playClicks = 0;
  // The host turns the button's click into the tutorial's event.
  platform::Connection clicks = play.onClick.AddListener([&] {
    // Counted before the event is passed on, so playClicks tells whether a tap got through to the
    // button, even with no tutorial active.
    ++playClicks;
    if (TutorialController* t = system->ActiveTutorial()) t->Event("Play");
  });

  platform::testing::LogCapture log;
  // WAIT lacks its number, hence the error at column 5, just past the four letters. The tutorial
  // still finishes, so a bad script does not block the next one.
  Add("Broken", "WAIT");
  Add("First", "CLICK Play\nWAIT 0.2");
  // Waits for an event that nobody sends, which keeps Second running and makes "started Second"
  // the last entry.
  Add("Second", "WAIT_EVENT never");
  Begin();
  EXPECT_THAT(listener->log, ElementsAre("started Broken", "finished Broken", "started First"));
  EXPECT_TRUE(log.Contains("'Broken' line 1, column 5: expected a number of seconds"));

  Tap(Vec2(200, 150));  // the hand is not shown yet: every tap is blocked
  EXPECT_EQ(playClicks, 0);
  // Time for the hand to appear; from then on the filter lets taps through to Play alone.
  TickSeconds(0.6f);
  EXPECT_EQ(Filter(), "Play");
  // This lands on the button "Other", so the filter is tested against a real target as well as
  // against empty space.
  Tap(Vec2(700, 150));  // beside the target
  Tap(Vec2(540, 1500));
  EXPECT_EQ(playClicks, 0);
  EXPECT_EQ(system->ActiveTutorial()->Id(), "First");
  Tap(Vec2(200, 150));
  EXPECT_EQ(playClicks, 1);
  Tap(Vec2(200, 150));  // once is enough: the target is locked again
  EXPECT_EQ(playClicks, 1);
  // Long enough for the script's closing WAIT 0.2 to run out, after which First finishes and
  // Second starts.
  TickSeconds(0.6f);
  EXPECT_THAT(listener->log, ElementsAre("started Broken", "finished Broken", "started First", "finished First",
                                         "started Second"));
}

}  // namespace
}  // namespace modules::Morvane::Tutorial
