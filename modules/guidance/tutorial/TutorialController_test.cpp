#include "modules/guidance/tutorial/TutorialController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/kernel/data/AnalyticsEvents.h"
#include "modules/guidance/tutorial/TutorialActions.h"
#include "modules/guidance/tutorial/TutorialTasks.h"
#include "platform/di/Container.h"
#include "platform/testing/LogCapture.h"
#include "platform/ui/UiTestFixture.h"

namespace modules::Core::Tutorial {
namespace {

using platform::SceneObject;
using platform::Vec2;
using platform::fsm::FsmEvents;
using platform::fsm::FsmState;
using platform::fsm::StateMachine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Progress entries and progress-set calls as a server would keep them; replies land when
// the test says so.
class FakeProgressStore : public ITutorialProgressStore {
 public:
  struct Call {
    std::string id;
    int level;
    std::function<void()> onFailed;
  };
  std::map<std::string, int> entries;
  // Calls still waiting for a reply; ReplyAll empties this list, while sent keeps the history
  // until a test clears it.
  std::vector<Call> pending;
  std::vector<std::string> sent;  // "id=level"

  int GetProgressLevel(const std::string& id) const override {
    auto it = entries.find(id);
    // -1 stands for no entry, the same value the controller uses when it has no store. It keeps
    // level 0 distinguishable from nothing stored.
    return it == entries.end() ? -1 : it->second;
  }
  void SendProgress(const std::string& id, int level, std::function<void()> onFailed) override {
    sent.push_back(id + "=" + std::to_string(level));
    pending.push_back({id, level, std::move(onFailed)});
  }
  void ReplyAll(bool ok = true) {
    // The queue is moved out first, so a call made from within a failure callback lands in the
    // fresh queue and waits for the next ReplyAll instead of changing the list being walked.
    std::vector<Call> calls = std::move(pending);
    pending.clear();
    for (Call& c : calls) {
      // A successful reply writes the entry and calls nothing back; a failed one leaves the entry
      // alone. Replies are handled in the order sent, so of two levels for one id the later call
      // wins.
      if (ok) entries[c.id] = c.level;
      else if (c.onFailed) c.onFailed();
    }
  }
};

class Analytics : public framework::IAnalyticsProvider {
 public:
  std::vector<std::string> events;
  bool SendEvent(std::shared_ptr<const framework::IEvent> event) override {
    // Events are kept as text, so one string comparison covers the kind, the values and the
    // categories.
    events.push_back(framework::DescribeEvent(*event));
    return true;
  }
  void Initialize(const std::string&, const std::string&) override {}
  void Resume() override {}
  void SetUserId(const std::string&) override {}
  bool SendEventToAppsflyer(std::shared_ptr<const framework::IEvent>) override { return true; }
};

// Stays until the machine moves on by an event.
class Hold : public platform::fsm::FsmAction {};

// A step of a tutorial that derives its own steps: it resumes when told to.
class Resume : public ResumableTutorialStep {
 public:
  // The step number goes into the inherited field, where the controller compares it; resume fixes
  // the answer of ShouldResume for the whole test.
  explicit Resume(int step, bool resume = true) : _resume(resume) { tutorialStep = step; }
  bool ShouldResume() override { return _resume; }
  void SkipTutorialStep() override { skipped = true; }
  bool skipped = false;

 private:
  bool _resume;
};

// Makes the build kind a plain field, so one test can check both the debug and the release
// behaviour of CanBeEnabled.
class DebugController : public TutorialController {
 public:
  bool debug = true;

 protected:
  bool IsDebugBuild() const override { return debug; }
};

// Refuses without any state of its own. The controller finds it through the component list of the
// tutorial's object, so adding it there is all a test has to do.
class Veto : public platform::Component, public ITutorialCondition {
 public:
  bool CanEnableTutorial() override { return false; }
};

// Shares one user model, store, analytics recorder and settings object among all tutorials of a
// test. Since machine and finished are shared too, a test that makes several tutorials has to
// finish setting up one before it makes the next.
class TutorialTest : public platform::ui::testing::UiTest {
 protected:
  TutorialTest() {
    container.Bind<framework::UserModel>().FromInstance(user);
    container.Bind<framework::IAnalyticsProvider>().FromInstance(std::static_pointer_cast<framework::IAnalyticsProvider>(analytics));
    container.Bind<ITutorialProgressStore>().FromInstance(std::static_pointer_cast<ITutorialProgressStore>(store));
    container.Bind<framework::GameSettings>().FromInstance(settings);
  }

  template <class C = TutorialController>
  C& Tutorial(const std::string& id = "Camera") {
    SceneObject& o = Make("Tutorial " + id);
    // The member now points to this tutorial's machine. States added through it, and Ready,
    // concern the tutorial made last.
    machine = &o.AddComponent<StateMachine>();
    // Off from the beginning, so a machine found enabled later was switched on by Enable.
    machine->SetEnabled(false);
    C& c = o.AddComponent<C>();
    c.fsm = machine;
    c.tutorialId = id;
    return c;
  }
  // Called after the states are built, so that their actions exist when the machine is injected.
  // Services a test adds itself have to be bound before this call.
  void Ready(TutorialController& c) {
    machine->Inject(container);
    c.Inject(container);
    // Counts the endings; a test that expects 1 also proves that the callback did not run twice.
    c.finishCallback = [this] { ++finished; };
  }

  std::shared_ptr<framework::UserModel> user = std::make_shared<framework::UserModel>();
  std::shared_ptr<Analytics> analytics = std::make_shared<Analytics>();
  std::shared_ptr<FakeProgressStore> store = std::make_shared<FakeProgressStore>();
  std::shared_ptr<framework::GameSettings> settings = std::make_shared<framework::GameSettings>();
  platform::di::Container container;
  StateMachine* machine = nullptr;
  int finished = 0;
};

TEST_F(TutorialTest, EnableStartsFromTheLastStateWithoutActionsOrOfResumingSteps) {
  struct Case {
    const char* name;
    std::function<void(StateMachine&)> build;
    const char* start;  // "" for done at once
  };
  const std::vector<Case> cases = {
      {"the last state without actions",
       [](StateMachine& m) {
         // Intro and Later both qualify and the later one wins; the Hold in Point and End rules
         // those two out.
         m.AddState("Intro");
         m.AddState("Point").AddAction<Hold>();
         m.AddState("Later");
         m.AddState("End").AddAction<Hold>();
       },
       "Later"},
      {"only steps that do not resume",
       [](StateMachine& m) {
         // ShouldResume answers false, so Step 1 does not pass and the empty Intro stays the
         // start.
         m.AddState("Intro");
         m.AddState("Step 1").AddAction<Resume>(1, false);
       },
       "Intro"},
      {"resuming steps, each earlier than the last",
       [](StateMachine& m) {
         // Step 5 passes because nothing precedes it, Step 3 because 3 < 5; Step 4 fails against
         // 3, so the start stays at Step 3.
         m.AddState("Intro");
         m.AddState("Step 5").AddAction<Resume>(5);
         m.AddState("Step 3").AddAction<Resume>(3);
         m.AddState("Step 4").AddAction<Resume>(4);  // not earlier than 3
       },
       "Step 3"},
      {"a state of a resuming step and something else",
       [](StateMachine& m) {
         // The resuming step passes, but the Hold behind it rejects the whole state, so Intro
         // remains.
         m.AddState("Intro");
         FsmState& s = m.AddState("Mixed");
         s.AddAction<Resume>(2);
         s.AddAction<Hold>();
       },
       "Intro"},
      {"every state has actions", [](StateMachine& m) { m.AddState("Point").AddAction<Hold>(); }, ""},
  };
  for (const Case& c : cases) {
    // The case name serves as the tutorial id, which gives each case its own progress entry; a
    // level sent in one case cannot affect the next.
    TutorialController& tutorial = Tutorial(c.name);
    c.build(*machine);
    Ready(tutorial);
    // The recorders and the counter are shared by all cases, so what earlier ones left is removed
    // before Enable.
    analytics->events.clear();
    store->sent.clear();
    finished = 0;
    tutorial.Enable();
    if (*c.start) {
      EXPECT_TRUE(tutorial.isRunning) << c.name;
      EXPECT_TRUE(machine->IsRunning() && machine->Enabled()) << c.name;
      // The states have no transitions, so the active state is still the one Enable chose.
      EXPECT_EQ(machine->ActiveStateName(), c.start) << c.name;
      EXPECT_TRUE(user->isTutorialRunning);
      EXPECT_EQ(user->currentTutorialId, c.name);
      EXPECT_EQ(finished, 0);
    } else {
      EXPECT_FALSE(tutorial.isRunning) << c.name;
      // Nothing was stored, so the level goes from -1 to 100000, which sends one call and one
      // completion event.
      EXPECT_THAT(store->sent, ElementsAre(std::string("tutorial_") + c.name + "=100000"));
      EXPECT_THAT(analytics->events, ElementsAre(std::string("TutorialCompletionEvent ") + c.name + " success"));
      EXPECT_EQ(finished, 1);
    }
    // Also run for the case that never started: Disable has to be harmless there, and the id must
    // be empty in both.
    tutorial.Disable();
    EXPECT_FALSE(machine->IsRunning() || machine->Enabled());
    EXPECT_EQ(user->currentTutorialId, "");
  }
}

TEST_F(TutorialTest, AFinishActionEndsTheTutorialOnlyWhenItLeadsItsState) {
  TutorialController& tutorial = Tutorial();
  // An empty state finishes at once, so Enable passes through Intro and comes to rest in Work,
  // where the Hold waits for an event.
  machine->AddState("Intro").AddTransition(FsmEvents::FINISHED, "Work");
  machine->AddState("Work").AddTransition("Done", "End").AddTransition("Odd", "Late").AddAction<Hold>();
  machine->AddState("End").AddAction<FinishTutorial>();
  FsmState& late = machine->AddState("Late");
  // The Hold makes the scan in Enable leave this state before it sees the finish action, which
  // therefore gets no callback.
  late.AddAction<Hold>();
  late.AddAction<FinishTutorial>();
  Ready(tutorial);

  tutorial.Enable();
  EXPECT_EQ(machine->ActiveStateName(), "Work");
  // Entering End runs the finish action, whose callback stops and disables the machine before
  // SendEvent returns.
  machine->SendEvent("Done");
  EXPECT_FALSE(tutorial.isRunning);
  EXPECT_FALSE(machine->IsRunning() || machine->Enabled());
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(user->isTutorialRunning);
  EXPECT_THAT(analytics->events, ElementsAre("TutorialCompletionEvent Camera success"));
  EXPECT_THAT(store->sent, IsEmpty());  // the machine raises the progress itself

  // Behind an action that does not pass, the finish action gets no finish handling.
  tutorial.Enable();
  machine->SendEvent("Odd");
  EXPECT_TRUE(tutorial.isRunning);
  EXPECT_TRUE(machine->IsRunning());
  EXPECT_EQ(finished, 1);
}

TEST_F(TutorialTest, ProgressOnlyGrowsAndCompletionIsFinal) {
  struct Case {
    int stored;  // -1: no entry
    int level;
    bool sent;
  };
  // Covers lower, equal and higher levels, completion from an unfinished entry, both ways of
  // touching a completed one, and the first level without an entry, where 0 counts as growth from
  // -1.
  const Case cases[] = {{7, 5, false}, {7, 7, false}, {7, 9, true}, {7, 100000, true},
                        {100000, 100000, false}, {100000, 3, false}, {-1, 0, true}};
  TutorialController& tutorial = Tutorial();
  Ready(tutorial);
  for (const Case& c : cases) {
    store->entries.clear();
    store->sent.clear();
    store->pending.clear();
    if (c.stored >= 0) store->entries["tutorial_Camera"] = c.stored;
    EXPECT_EQ(tutorial.SetProgress(c.level), c.sent) << c.stored << " -> " << c.level;
    EXPECT_EQ(store->sent.size(), c.sent ? 1u : 0u);
    // The failed reply also makes the controller forget the level it sent. Without it the 100000
    // of the fourth case would still count, and the last case would be refused.
    store->ReplyAll(false);  // a failed call changes nothing
  }
  // Written straight into the store, as if an earlier session had completed the tutorial.
  store->entries["tutorial_Camera"] = 100000;
  EXPECT_TRUE(tutorial.IsTutorialCompleted());
  EXPECT_FALSE(tutorial.CanBeEnabled());
}

TEST_F(TutorialTest, EachStepIsReportedOnceAlsoWhileTheReplyIsPending) {
  TutorialController& tutorial = Tutorial();
  machine->AddState("Intro").AddTransition(FsmEvents::FINISHED, "Track 3");
  machine->AddState("Track 3").AddTransition(FsmEvents::FINISHED, "Again").AddAction<TrackTutorialStep>().tutorialStep = 3;
  // The same step again: the sent level already reads as 3, so this state must add neither an
  // event nor a call.
  machine->AddState("Again").AddTransition("Next", "Track 5").AddAction<TrackTutorialStep>().tutorialStep = 3;
  machine->AddState("Track 5").AddAction<TrackTutorialStep>().tutorialStep = 5;
  Ready(tutorial);
  // Step 1 counts as reported, so reporting begins at 2.
  store->entries["tutorial_track_Camera"] = 1;

  tutorial.Enable();  // the reply of the first step has not landed when the second runs
  EXPECT_THAT(analytics->events, ElementsAre("DesignEvent 2 value=0 parameters={} categories=[Tutorial,Camera]",
                                             "DesignEvent 3 value=0 parameters={} categories=[Tutorial,Camera]"));
  EXPECT_THAT(store->sent, ElementsAre("tutorial_track_Camera=3"));
  // The entry still says 1; the 3 comes from the level sent and not yet answered.
  EXPECT_EQ(tutorial.GetTrackingProgress(), 3);

  store->ReplyAll(false);  // lost: the next step reports again from the stored level
  analytics->events.clear();
  // With the sent level forgotten the controller reads 1 again, so Track 5 reports four steps and
  // not just 4 and 5.
  machine->SendEvent("Next");
  EXPECT_EQ(analytics->events.size(), 4u);  // 2, 3, 4, 5
  store->ReplyAll();
  EXPECT_EQ(store->entries["tutorial_track_Camera"], 5);

  // Without a tracking entry the steps from 0 are sent.
  TutorialController& fresh = Tutorial("Fresh");
  // machine now belongs to the second tutorial; its missing entry reads as -1, so steps 0, 1 and 2
  // make three events.
  machine->AddState("Intro").AddTransition(FsmEvents::FINISHED, "Track");
  machine->AddState("Track").AddAction<TrackTutorialStep>().tutorialStep = 2;
  Ready(fresh);
  analytics->events.clear();
  fresh.Enable();
  ASSERT_EQ(analytics->events.size(), 3u);
  EXPECT_EQ(analytics->events[0], "DesignEvent 0 value=0 parameters={} categories=[Tutorial,Fresh]");
}

TEST_F(TutorialTest, TheInputFilterTellsTheMachineWhetherTheTouchHitItsObject) {
  SceneObject& es = Make("EventSystem");
  es.AddComponent<platform::ui::EventSystem>();
  // Not handed to the controller: InputModule has to find it through the current event system.
  framework::FilteredInputModule& module = es.AddComponent<framework::FilteredInputModule>();
  SceneObject& canvas = MakeCanvas("Hud");
  SceneObject& play = MakeImage("Play", canvas, 100, 100, 200, 200);
  play.AddComponent<platform::ui::testing::PointerLog>(journal, "Play");
  MakeImage("Shop", canvas, 600, 100, 200, 200).AddComponent<platform::ui::testing::PointerLog>(journal, "Shop");

  TutorialController& tutorial = Tutorial();
  machine->AddState("Intro").AddTransition(FsmEvents::FINISHED, "Filter");
  FilterInput& filter = machine->AddState("Filter").AddTransition("OnTouchUnhandled", "Missed").AddTransition(
      "OnTouchHandled", "Hit").AddAction<FilterInput>();
  EXPECT_EQ(filter.clickableObject.value, framework::FilteredInputModule::LOCKED_NAME);  // the default
  filter.clickableObject = std::string("Play");
  // Leaving Filter does not remove the filter, so a miss can still be followed by a hit from this
  // state.
  machine->AddState("Missed").AddTransition("OnTouchHandled", "Hit").AddAction<Hold>();
  machine->AddState("Hit").AddAction<UnfilterInput>();
  Ready(tutorial);
  tutorial.Enable();
  EXPECT_EQ(module.clickableObject, "Play");
  EXPECT_EQ(machine->ActiveStateName(), "Filter");

  // The shop is not the named object, so the tap is reported as unhandled and moves the machine to
  // Missed.
  Tap(Vec2(700, 200));  // the shop
  EXPECT_EQ(machine->ActiveStateName(), "Missed");
  // The hit leads to the state that clears the filter, yet the tap itself must still reach the
  // button, as the journal shows.
  Tap(Vec2(200, 200));  // play
  EXPECT_EQ(machine->ActiveStateName(), "Hit");
  EXPECT_THAT(journal, ::testing::Contains(::testing::StartsWith("Play.Click")));
  // Both the name and the callbacks must be gone; a callback left behind would keep sending events
  // to the machine.
  EXPECT_FALSE(module.clickableObject.has_value());
  EXPECT_FALSE(module.onTouchHandled || module.onTouchUnhandled);
}

TEST_F(TutorialTest, DisabledTutorialsConditionsAndStartUpTasks) {
  settings->TUTORIAL_DISABLED = true;
  {
    DebugController& tutorial = Tutorial<DebugController>("Debug");
    machine->AddState("Intro");
    Ready(tutorial);
    EXPECT_FALSE(tutorial.CanBeEnabled());  // a debug build honours the switch
    tutorial.debug = false;
    EXPECT_TRUE(tutorial.CanBeEnabled());  // a release build ignores it
    // Added last, while the controller answers true, so the change to false can come from the
    // condition alone.
    tutorial.Owner().AddComponent<Veto>();
    EXPECT_FALSE(tutorial.CanBeEnabled());
  }
  settings->TUTORIAL_DISABLED = false;

  TutorialController& tutorial = Tutorial();
  machine->AddState("Intro").AddTransition(FsmEvents::FINISHED, "Wait");
  machine->AddState("Wait").AddTransition("Done", "Progress").AddAction<Hold>();
  // The finish action raises no progress, so the state before End has to store the completion.
  machine->AddState("Progress").AddTransition(FsmEvents::FINISHED, "End").AddAction<SetTutorialProgress>().progressLevel =
      100000;
  machine->AddState("End").AddAction<FinishTutorial>();
  Ready(tutorial);
  TaskInitTutorial& init = Make("Init").AddComponent<TaskInitTutorial>();
  init.tutorial = &tutorial;
  // Starting the task enables the tutorial, which comes to rest in Wait; the task stays open until
  // the tutorial finishes.
  init.TryStart();
  EXPECT_TRUE(tutorial.isRunning);
  EXPECT_FALSE(init.IsCompleted());

  TaskStopAllTutorials& stop = Make("StopAll").AddComponent<TaskStopAllTutorials>();
  // Stopping takes effect within the call: the machine is off and the profile cleared, but no
  // progress was sent, so the level still reads -1.
  stop.TryStart();
  EXPECT_TRUE(stop.IsCompleted());
  EXPECT_FALSE(tutorial.isRunning);
  EXPECT_FALSE(machine->Enabled());
  EXPECT_FALSE(user->isTutorialRunning);
  EXPECT_EQ(tutorial.GetProgress(), -1);  // unchanged

  init.TryStart();  // resumes from its start state
  // Runs Progress and End in one go: the completion level is sent, then the finish action ends the
  // tutorial and with it the task.
  machine->SendEvent("Done");
  EXPECT_TRUE(init.IsCompleted());
  EXPECT_THAT(store->sent, ElementsAre("tutorial_Camera=100000"));

  // Completed now: the task completes at once without running it.
  store->ReplyAll();
  // A new task object, since the first one is already completed.
  TaskInitTutorial& again = Make("Again").AddComponent<TaskInitTutorial>();
  again.tutorial = &tutorial;
  again.TryStart();
  EXPECT_TRUE(again.IsCompleted());
  EXPECT_FALSE(tutorial.isRunning);
}

// Records the names asked for; mute and volume are fixed values the tests do not look at.
class Sounds : public framework::Audio::ISoundService {
 public:
  std::vector<std::string> played;
  bool IsMuted() const override { return false; }
  void IsMuted(bool) override {}
  float Volume() const override { return 1; }
  void Volume(float) override {}
  // Copies the name into a string, so the record stays valid after the caller's view has ended.
  void PlaySound(std::string_view name) override { played.emplace_back(name); }
};

TEST_F(TutorialTest, ASoundActionPlaysItsEffectAndGoesOn) {
  auto sounds = std::make_shared<Sounds>();
  container.Bind<framework::Audio::ISoundService>().FromInstance(std::static_pointer_cast<framework::Audio::ISoundService>(sounds));
  TutorialController& tutorial = Tutorial();
  machine->AddState("Intro").AddTransition(FsmEvents::FINISHED, "Sound");
  machine->AddState("Sound").AddTransition(FsmEvents::FINISHED, "After").AddAction<PlaySound>().soundName =
      std::string("Coin_Collect");
  machine->AddState("After").AddAction<Hold>();
  Ready(tutorial);
  // One call goes from Intro through Sound to After, which shows that the action does not wait for
  // the sound to end.
  tutorial.Enable();
  EXPECT_THAT(sounds->played, ElementsAre("Coin_Collect"));
  EXPECT_EQ(machine->ActiveStateName(), "After");
}

TEST_F(TutorialTest, SkippingSkipsTheStepsFromTheResumePointAndFinishes) {
  TutorialController& tutorial = Tutorial();
  machine->AddState("Intro");
  // Steps 1 and 3 do not ask to resume, 2 does. That makes 2 the resume point, and the start
  // Enable picks as well.
  Resume& early = machine->AddState("Step 1").AddAction<Resume>(1, false);
  Resume& point = machine->AddState("Step 2").AddAction<Resume>(2);
  Resume& later = machine->AddState("Step 3").AddAction<Resume>(3, false);
  machine->AddState("End").AddAction<FinishTutorial>();
  Ready(tutorial);
  tutorial.Enable();
  // Skips every step numbered 2 or higher, so 3 is skipped although it does not ask to resume,
  // while 1 is left alone. The finish action then reports the completion and calls back once.
  tutorial.SkipTutorial();
  EXPECT_FALSE(early.skipped);
  EXPECT_TRUE(point.skipped && later.skipped);
  EXPECT_FALSE(tutorial.isRunning);
  EXPECT_THAT(analytics->events, ElementsAre("TutorialCompletionEvent Camera success"));
  EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace modules::Core::Tutorial
