// State-machine tutorials whose progress goes through the call engine to the loopback
// reference server and comes back in the dynamic game model.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/kernel/data/GameDynamicModel.h"
#include "framework/server/engine/CallProgressSet.h"
#include "framework/server/testing/ServerFixture.h"
#include "modules/guidance/tutorial/ServerTutorialProgressStore.h"
#include "modules/guidance/tutorial/TutorialActions.h"
#include "modules/guidance/tutorial/TutorialController.h"
#include "modules/guidance/tutorial/TutorialTasks.h"

namespace modules::Core::Tutorial {
namespace {

using platform::fsm::FsmEvents;
using platform::fsm::StateMachine;
using ::testing::ElementsAre;

// Stays until the machine moves on by an event.
class HoldingAction : public platform::fsm::FsmAction {};

// Each test drives real controllers, state machines and the call engine, and StepUntil lets the
// server's replies come in. A test may call Tutorial several times: session stays the one opened
// first, while machine points to the state machine of the latest call.
class TutorialServerTest : public framework::testing::ServerFixture {
 protected:
  TutorialServerTest() {
    // Set in the constructor so that it is there before a test first calls Build. Binding
    // ServerTutorialProgressStore is what sends the tutorials' progress through the server calls.
    extraInstallers = [](platform::di::Container& c) {
      c.Bind<framework::UserModel>().AsSingle();
      c.BindInterfacesAndSelfTo<framework::GameDynamicModel>().AsSingle();
      c.Bind<ITutorialProgressStore>().To<ServerTutorialProgressStore>().AsSingle();
    };
  }

  // What the server keeps and the model holds once the replies are in.
  framework::IGameDynamicModel& Model() { return *Container().Resolve<framework::IGameDynamicModel>(); }
  // An entry as a login reply would have brought it.
  void Stored(const std::string& id, int32_t level) {
    // This fills the model only and sends nothing, so the server still answers -1 for such an id.
    auto entry = std::make_shared<framework::ProgressDynamicModel>();
    entry->id = id;
    entry->currentLevel = level;
    Model().SetProgress(id, entry);
  }

  // Intro, then tracking to step 2 twice in a row (the second before any reply), a wait
  // for "Done", the progress to 100000 and the finish.
  TutorialController& Tutorial(const std::string& id = "Camera") {
    Build();
    // A second tutorial of the same test keeps the session, so it meets the progress that the
    // first one left.
    if (session.empty()) {
      session = server.OpenSession();
      Settings().SetSession(session);
    }
    platform::SceneObject& o = Make("Tutorial " + id);
    machine = &o.AddComponent<StateMachine>();
    // Disabled while its states are added, so the machine does not start on its own; the tests
    // start it through the controller or its task.
    machine->SetEnabled(false);
    machine->AddState("Intro").AddTransition(FsmEvents::FINISHED, "Track");
    machine->AddState("Track").AddTransition(FsmEvents::FINISHED, "Track again").AddAction<TrackTutorialStep>().tutorialStep = 2;
    machine->AddState("Track again").AddTransition(FsmEvents::FINISHED, "Wait").AddAction<TrackTutorialStep>().tutorialStep = 2;
    // The state has no FINISHED transition and its action does not finish, so only "Done" or
    // "More" leads out of it. That gives a test time to wait for replies.
    machine->AddState("Wait")
        .AddTransition("Done", "Progress")
        .AddTransition("More", "Track 4")
        .AddAction<HoldingAction>();
    // Leads back to "Wait", so a test that sent "More" ends in a resting state again.
    machine->AddState("Track 4").AddTransition(FsmEvents::FINISHED, "Wait").AddAction<TrackTutorialStep>().tutorialStep = 4;
    machine->AddState("Progress").AddTransition(FsmEvents::FINISHED, "Finish").AddAction<SetTutorialProgress>().progressLevel =
        100000;
    machine->AddState("Finish").AddAction<FinishTutorial>();
    TutorialController& c = o.AddComponent<TutorialController>();
    c.fsm = machine;
    c.tutorialId = id;
    c.Inject(Container());
    machine->Inject(Container());
    return c;
  }
  // Names come in the order in which they were reported. An event without categories is kept,
  // since the filter looks only at the first category.
  std::vector<std::string> DesignEvents() {
    std::vector<std::string> names;
    // The server calls' own trail ("Server" first) is not the tutorial's.
    for (const auto& e : Analytics().EventsOf<framework::DesignEvent>())
      if (e->Categories.empty() || e->Categories.front() != "Server") names.push_back(e->Name);
    return names;
  }

  std::string session;
  StateMachine* machine = nullptr;
};

TEST_F(TutorialServerTest, EachStepIsReportedOnceAndTheProgressIsSetOnTheServer) {
  TutorialController& tutorial = Tutorial();
  TaskInitTutorial& task = Make("Init").AddComponent<TaskInitTutorial>();
  task.tutorial = &tutorial;
  task.TryStart();
  // Intro and both tracking states have run inside TryStart, without a step in between, so no
  // reply can have come in yet.
  EXPECT_EQ(machine->ActiveStateName(), "Wait");
  EXPECT_THAT(DesignEvents(), ElementsAre("0", "1", "2"));  // the second tracking saw the first pending
  ASSERT_TRUE(StepUntil([&] { return server.ProgressLevel(session, "tutorial_track_Camera") == 2; }));
  // Two tracking states with step 2 make one call, because the second found that step already
  // under way.
  EXPECT_EQ(server.RequestCount(framework::CallProgressSet::COMMAND), 1u);
  const auto requests = server.Requests();
  // Other commands may be among the requests, so the progress call is searched for by its command.
  const auto set = std::find_if(requests.begin(), requests.end(),
                                [](const auto& r) { return r.command == framework::CallProgressSet::COMMAND; });
  ASSERT_NE(set, requests.end());
  EXPECT_EQ(set->parameters["chapter"], "tutorial_track_Camera");
  EXPECT_EQ(set->parameters["current_level"], 2);
  EXPECT_EQ(set->session, session);
  EXPECT_TRUE(StepUntil([&] { return Model().GetProgressLevel("tutorial_track_Camera") == 2; }));  // once the reply is in

  // Leads through "Progress" and "Finish" at once. The task is completed before the reply to the
  // last progress call, which is why the model is waited for only afterwards.
  machine->SendEvent("Done");
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_TRUE(tutorial.IsTutorialCompleted());  // counted from the call on
  ASSERT_TRUE(StepUntil([&] { return Model().GetProgressLevel("tutorial_Camera") == 100000; }));
  EXPECT_EQ(server.ProgressLevel(session, "tutorial_Camera"), 100000);
  EXPECT_EQ(Analytics().EventsOf<framework::TutorialCompletionEvent>().size(), 1u);
  EXPECT_FALSE(tutorial.SetProgress(7));  // completion is final
}

TEST_F(TutorialServerTest, AStepWhoseCallFailedIsReportedAgainByTheNextOne) {
  TutorialController& tutorial = Tutorial();
  // Has to be in place before Enable, which already sends the first progress call. The call made
  // after "More" gets through.
  server.AddFault(framework::CallProgressSet::COMMAND, framework::testing::Fault::Refuse(framework::ErrorCodes::BadParameters));
  tutorial.Enable();
  ASSERT_TRUE(StepUntil([&] { return tutorial.GetTrackingProgress() == -1; }));  // the refusal forgot it
  // The refused call left no entry, and a missing entry reads as -1.
  EXPECT_EQ(server.ProgressLevel(session, "tutorial_track_Camera"), -1);

  machine->SendEvent("More");  // steps up to 4: from 0 again, as nothing is stored
  EXPECT_THAT(DesignEvents(), ElementsAre("0", "1", "2", "0", "1", "2", "3", "4"));
  ASSERT_TRUE(StepUntil([&] { return server.ProgressLevel(session, "tutorial_track_Camera") == 4; }));
}

TEST_F(TutorialServerTest, StepsTheServerHoldsAreNotReportedAgainInALaterRun) {
  TutorialController& first = Tutorial();
  first.Enable();
  ASSERT_TRUE(StepUntil([&] { return Model().GetProgressLevel("tutorial_track_Camera") == 2; }));
  // The first run is over before the second controller for the same id is made, so only the model
  // links the two.
  first.Disable();

  // A later run knows only what the model holds: the steps up to 2 stay unreported.
  TutorialController& again = Tutorial();
  again.Enable();
  // This goes to the second run's machine, as the second Tutorial call replaced the pointer.
  machine->SendEvent("More");
  // The first run reported 0, 1 and 2. The second passed its step 2 states silently and added only
  // 3 and 4 after "More".
  EXPECT_THAT(DesignEvents(), ElementsAre("0", "1", "2", "3", "4"));
  ASSERT_TRUE(StepUntil([&] { return Model().GetProgressLevel("tutorial_track_Camera") == 4; }));
  // One call carried step 2 in the first run and one carried step 4 in the second.
  EXPECT_EQ(server.RequestCount(framework::CallProgressSet::COMMAND), 2u);
}

TEST_F(TutorialServerTest, SetProgressOnlyRaisesAndCompletionIsFinal) {
  struct Case {
    const char* id;
    int32_t stored;  // -1 for no entry
    int level;
    bool sent;
  };
  // An equal level is refused like a lower one: 3 on 3 sends nothing, 6 on 5 does. The entry at
  // 100000 takes neither 7 nor 100000 again. Three of the seven cases send.
  const Case cases[] = {
      {"New", -1, 3, true},          {"Same", 3, 3, false},          {"Lower", 5, 3, false},
      {"Higher", 5, 6, true},        {"Completed", 5, 100000, true}, {"Again", 100000, 100000, false},
      {"AfterCompletion", 100000, 7, false},
  };
  // Stored needs the container's model, so the build comes before the entries, and the entries
  // before the controllers that read them.
  Build();
  for (const Case& c : cases)
    if (c.stored >= 0) Stored(std::string("tutorial_") + c.id, c.stored);
  size_t expectedCalls = 0;
  // All levels are set before any reply is waited for, so the calls of different tutorials are
  // under way together. The controllers are not enabled, so no tracking calls add to the count.
  for (const Case& c : cases) {
    TutorialController& tutorial = Tutorial(c.id);
    EXPECT_EQ(tutorial.SetProgress(c.level), c.sent) << c.id;
    if (c.sent) ++expectedCalls;
  }
  for (const Case& c : cases) {
    const std::string id = std::string("tutorial_") + c.id;
    const int32_t expected = c.sent ? c.level : c.stored;
    EXPECT_TRUE(StepUntil([&] { return Model().GetProgressLevel(id) == expected; })) << c.id;
    // An unsent case reads -1 here even if it has a stored level, because Stored wrote that level
    // to the model alone.
    EXPECT_EQ(server.ProgressLevel(session, id), c.sent ? c.level : -1) << c.id;
  }
  EXPECT_EQ(server.RequestCount(framework::CallProgressSet::COMMAND), expectedCalls);
}

TEST_F(TutorialServerTest, ATutorialTheServerHoldsAsCompletedDoesNotStart) {
  Build();
  // Stored before the task starts, since the check for a completed tutorial is made on starting.
  Stored("tutorial_Camera", 100000);
  TutorialController& tutorial = Tutorial();
  TaskInitTutorial& task = Make("Init").AddComponent<TaskInitTutorial>();
  task.tutorial = &tutorial;
  task.TryStart();
  // The task still completes, so a finished tutorial does not hold up what comes after it.
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_FALSE(tutorial.isRunning || machine->IsRunning());
  EXPECT_TRUE(DesignEvents().empty());
  EXPECT_EQ(server.RequestCount(framework::CallProgressSet::COMMAND), 0u);
}

}  // namespace
}  // namespace modules::Core::Tutorial
