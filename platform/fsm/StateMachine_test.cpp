/*
 * Drives a state machine through small actions that append a line to a shared journal when entered
 * or left, then compares the journal with the expected order. The tests cover moving on events and
 * on all actions finishing, late finishers, changes requested from inside OnEnter, endless
 * switching, disabling, and machines built from JSON. The actions reach the journal through a
 * global pointer that the fixture sets on construction and clears on destruction, so actions
 * created from content find it as well.
 */
#include "platform/fsm/StateMachine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/di/Container.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"

namespace platform::fsm {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

testing::Journal* g_journal = nullptr;
void Write(std::string line) {
  if (g_journal) g_journal->push_back(std::move(line));  // also while the engine of a finished test dies
}

// Journals "label.enter" and "label.exit"; finishes on entering when told to.
class Note : public FsmAction {
 public:
  // Holds either a value of its own or the name of a machine variable; Get resolves both.
  FsmVar<std::string> label;
  bool finishAtOnce = false;
  std::string said;  // from the injected service

  Note() = default;
  Note(std::string l, bool finish) : label(std::move(l)), finishAtOnce(finish) {}
  // Maps the JSON setting names to fields; said is left out, so content cannot set it.
  static void Describe(serial::Fields<Note>& f) { f("label", &Note::label)("finishAtOnce", &Note::finishAtOnce); }

  void OnEnter() override {
    Write(Get(label) + ".enter");
    if (finishAtOnce) Finish();
  }
  void OnExit() override { Write(Get(label) + ".exit"); }
  void Reset() override {
    label = FsmVar<std::string>();
    finishAtOnce = false;
  }
  // Needs a std::string bound in the container beforehand.
  void Inject(di::Container& container) override { said = *container.Resolve<std::string>(); }
};

// Asks for a change of state from within OnEnter, while later actions of the same state are still
// to be entered.
class SendOnEnter : public FsmAction {
 public:
  explicit SendOnEnter(std::string e = {}) : event(std::move(e)) {}
  std::string event;
  void OnEnter() override { Fsm().SendEvent(event); }
};

class StopOnEnter : public FsmAction {
 public:
  void OnEnter() override { Fsm().Stop(); }
};

// Points a variable's object by path at the action's own setting.
class Pick : public FsmAction {
 public:
  FsmVar<Ref<SceneObject>> target;
  FsmVar<int> step;
  FsmVar<std::vector<std::string>> names;
  static void Describe(serial::Fields<Pick>& f) { f("target", &Pick::target)("step", &Pick::step)("names", &Pick::names); }
  void OnEnter() override {
    // The reference may lead to no object, which is journaled as "none".
    SceneObject* o = Get(target).Get();
    Write("picked " + (o ? o->Name() : std::string("none")) + " at " + std::to_string(Get(step)) + " of " +
                         std::to_string(Get(names).size()));
    // Comes after the journal line, so that line shows the old step; bound to a variable holding
    // 4, this leaves 5 in the variable.
    Set(step, Get(step) + 1);
    Finish();
  }
};

class StateMachineTest : public testing::EngineTest {
 protected:
  StateMachineTest() { g_journal = &journal; }
  // Runs before the inherited members are destroyed, so an OnExit during the engine's teardown
  // finds a null pointer and not a journal that is going away.
  ~StateMachineTest() override { g_journal = nullptr; }

  StateMachine& Machine() { return Make("Tutorial").AddComponent<StateMachine>(); }
};

TEST_F(StateMachineTest, StatesRunTheirActionsAndMoveOnEventsAndWhenAllFinished) {
  StateMachine& m = Machine();
  m.AddState("A").AddTransition(FsmEvents::FINISHED, "B").AddAction<Note>("a", true);
  FsmState& b = m.AddState("B");
  Note& waiting = b.AddAction<Note>("b", false);
  b.AddAction<Note>("b2", true);
  b.AddTransition("Go", "C");
  m.AddState("C").AddAction<Note>("c", false);

  // Enters A, the first state added. Its one action finishes inside OnEnter, so the machine is
  // already in B when Start returns.
  ASSERT_TRUE(m.Start());
  EXPECT_EQ(m.ActiveStateName(), "B");
  m.SendEvent("Unknown");  // no transition: dropped
  waiting.Finish();        // all of B finished; B has no FINISHED transition
  EXPECT_EQ(m.ActiveStateName(), "B");
  m.SendEvent("Go");
  m.Stop();
  m.SendEvent("Go");  // stopped: nothing
  EXPECT_FALSE(m.IsRunning());
  EXPECT_EQ(m.ActiveState(), nullptr);
  // Exits follow the order of the actions, as entries do, and b2 gets its exit although it had
  // finished long before.
  EXPECT_THAT(journal, ElementsAre("a.enter", "a.exit", "b.enter", "b2.enter", "b.exit", "b2.exit", "c.enter", "c.exit"));

  journal.clear();
  ASSERT_TRUE(m.Start(*m.FindState("C")));  // a start state of one's choosing
  waiting.Finish();                          // not in the active state: ignored
  EXPECT_THAT(journal, ElementsAre("c.enter"));
}

// Finishes later, through the finisher it took on entering.
class Later : public FsmAction {
 public:
  // Must be set before the state is entered, as OnEnter writes through it; another visit
  // overwrites the target.
  std::function<void()>* out = nullptr;
  void OnEnter() override { *out = Finisher(); }
};

TEST_F(StateMachineTest, LateFinishersEndOnlyTheVisitTheyWereTakenIn) {
  std::function<void()> first, second;
  // Declared outside the block so that it can still be called after the machine is destroyed.
  std::unique_ptr<std::function<void()>> orphan = std::make_unique<std::function<void()>>();
  {
    StateMachine& m = Machine();
    FsmState& wait = m.AddState("Wait");
    wait.AddAction<Later>().out = &first;
    wait.AddTransition(FsmEvents::FINISHED, "Done").AddTransition("Again", "Wait");
    m.AddState("Done").AddTransition("Again", "Wait");
    ASSERT_TRUE(m.Start());
    m.SendEvent("Again");  // re-entered: a second visit
    // The second visit has just overwritten first with its own finisher. Redirecting the output
    // here makes the third visit store into second, so first is left holding a finisher of an
    // ended visit.
    static_cast<Later&>(*wait.actions[0]).out = &second;
    m.SendEvent("Again");
    first();  // of a visit that is over
    EXPECT_EQ(m.ActiveStateName(), "Wait");
    second();
    EXPECT_EQ(m.ActiveStateName(), "Done");
    // Enters Wait a fourth time, which puts a fresh finisher into second for orphan to copy while
    // the visit is open.
    m.SendEvent("Again");
    *orphan = second;  // of the visit now running
  }
  engine.DestroyNow(*engine.Find("Tutorial"));
  (*orphan)();  // the action is gone: nothing happens
}

TEST_F(StateMachineTest, ChangesFromInsideAnActionWaitForTheStateToBeEntered) {
  StateMachine& m = Machine();
  FsmState& s = m.AddState("S");
  // Go is sent before "second" has been entered; the machine holds the change until S is entered
  // completely, then leaves S for T.
  s.AddAction<SendOnEnter>("Go");
  s.AddAction<Note>("second", false);
  s.AddTransition("Go", "T");
  FsmState& t = m.AddState("T");
  t.AddAction<StopOnEnter>();
  t.AddAction<Note>("never", true);

  // Start reports success even though the machine has stopped again by the time it returns.
  ASSERT_TRUE(m.Start());
  EXPECT_THAT(journal, ElementsAre("second.enter", "second.exit"));
  EXPECT_FALSE(m.IsRunning());  // T stopped the machine before its second action
}

TEST_F(StateMachineTest, AStateWithoutActionsFinishesAtOnceAndEndlessSwitchingIsCut) {
  StateMachine& m = Machine();
  m.AddState("Intro").AddTransition(FsmEvents::FINISHED, "Ping");
  m.AddState("Ping").AddTransition(FsmEvents::FINISHED, "Pong");
  // Closes a cycle of states without actions: Ping and Pong each finish on entry, so nothing in it
  // would ever wait.
  m.AddState("Pong").AddTransition(FsmEvents::FINISHED, "Ping");
  testing::LogCapture log;
  ASSERT_TRUE(m.Start());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "without waiting"));
  // Cutting the cycle leaves the machine running, not stopped.
  EXPECT_TRUE(m.IsRunning());
}

TEST_F(StateMachineTest, ADisabledMachineDoesNotStartAndDisablingStopsIt) {
  StateMachine& m = Machine();
  m.AddState("A").AddAction<Note>("a", false);
  m.SetEnabled(false);
  {
    testing::LogCapture log;
    EXPECT_FALSE(m.Start());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "disabled"));
  }
  m.SetEnabled(true);
  ASSERT_TRUE(m.Start());
  m.SetEnabled(false);
  EXPECT_FALSE(m.IsRunning());
  // The refused Start left no line; disabling the running machine exits its action just as Stop
  // does.
  EXPECT_THAT(journal, ElementsAre("a.enter", "a.exit"));
}

TEST_F(StateMachineTest, ContentBuildsMachinesWhoseSettingsReadVariablesAndObjects) {
  RegisterFsmComponents();
  RegisterFsmAction<Note>("Note");
  RegisterFsmAction<Pick>("Pick");
  RegisterFsmAction<Note>("Note");  // again: harmless
  // The process id keeps test runs in parallel from sharing a directory.
  const fs::path dir = fs::temp_directory_path() / ("snake-fsm-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  Resources::SetRoot(dir);
  // The temporary stream closes at the end of this statement, so the file is complete before
  // Instantiate reads it.
  std::ofstream(dir / "Guide.json") << R"({"object": {"name": "Guide", "children": [
    {"name": "Crate"},
    {"name": "Brain", "components": [{"type": "StateMachine", "settings": {
      "startState": "Look",
      "variables": {"ints": {"step": 4}, "objects": {"crate": "Crate"}, "strings": {"who": "guide"}},
      "states": [
        {"name": "Idle", "actions": [{"$type": "Note", "label": "idle"}]},
        {"name": "Look", "actions": [{"$type": "Pick", "target": {"variable": "crate"}, "step": {"variable": "step"},
                                      "names": ["a", "b"]}],
         "transitions": [{"event": "FINISHED", "to": "Talk"}]},
        {"name": "Talk", "actions": [{"$type": "Note", "label": {"variable": "who"}, "finishAtOnce": true},
                                     {"$type": "Pick", "target": "Crate", "step": 9}]}]}}]}]}})";
  SceneObject* guide = Instantiate("Guide");
  // The root is put back and the directory removed before the first ASSERT, because a failing
  // ASSERT leaves the test at once.
  Resources::SetRoot(SNAKE_TEST_ASSETS);
  fs::remove_all(dir);
  ASSERT_NE(guide, nullptr);
  StateMachine* m = guide->FindChild("Brain")->GetComponent<StateMachine>();
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->states.size(), 3u);

  di::Container container;
  container.Bind<std::string>().FromInstance(std::make_shared<std::string>("injected"));
  m->Inject(container);
  // Idle is not the start state, so injection reaches actions of states that have not been
  // entered.
  EXPECT_EQ(static_cast<Note&>(*m->states[0]->actions[0]).said, "injected");

  ASSERT_TRUE(m->Start());
  // Look reads step 4 from the variable and has two names, then finishes into Talk; there the
  // label comes from "who", and the second Pick has its own step 9 and no names.
  EXPECT_THAT(journal, ElementsAre("picked Crate at 4 of 2", "guide.enter", "picked Crate at 9 of 0"));
  EXPECT_EQ(m->variables.ints["step"], 5);  // written through the variable
  // Both actions of Talk have finished, but it has no FINISHED transition, so it stays active.
  EXPECT_EQ(m->ActiveStateName(), "Talk");

  Pick missing;
  // This action belongs to no machine and names an unknown variable: Get logs an error and falls
  // back to 0.
  missing.step = FsmVar<int>::Variable("nowhere");
  testing::LogCapture log;
  EXPECT_EQ(missing.Get(missing.step), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no variable 'nowhere'"));
}

}  // namespace
}  // namespace platform::fsm
