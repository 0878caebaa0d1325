/*
 * Drives an animator frame by frame through small state machines and checks which state it is in,
 * how far it has counted and what it reported. The fixture puts an Animator and a Listener on one
 * object; the listener turns reports into journal lines, which the tests compare as a list, so
 * order counts as much as content. Setters only change parameters, and the transitions they allow
 * wait for the next step, whereas Play changes the state at once and only its report waits. Tests
 * that need other lengths or events give the animator a controller of their own.
 */
#include "platform/media/Animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Time.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Journal;
using Type = AnimatorParameterType;
using When = AnimatorCondition;

// Writes what the animator reports, with the game time it came at.
class Listener : public Component, public IAnimatorStateListener {
 public:
  explicit Listener(Journal& journal) : _journal(&journal) {}
  // Runs after the exit is written down, so a test can act on the animator or its object in the
  // middle of a report.
  std::function<void(Animator&, const AnimatorStateInfo&)> onExit;
  std::vector<double> eventTimes;

  void OnStateEnter(Animator&, const AnimatorStateInfo& s) override { _journal->push_back("enter " + std::string(s.name)); }
  void OnStateExit(Animator& a, const AnimatorStateInfo& s) override {
    _journal->push_back("exit " + std::string(s.name));
    if (auto f = onExit) f(a, s);  // a copy: the call may destroy this listener
  }
  bool OnEvent(const std::string& name, const std::string& argument) override {
    // False tells the animator that this component did not answer, which provokes its warning when
    // no other component does. The event then stays out of the journal and of eventTimes.
    if (name == "ignored") return false;
    // The argument shows only when there is one: "event half(x)", but "event begin".
    _journal->push_back("event " + name + (argument.empty() ? "" : "(" + argument + ")"));
    eventTimes.push_back(Time::TimeSinceStart());
    return true;
  }

 private:
  // Not owned; the fixture's journal has to outlive the component.
  Journal* _journal;
};

// A panel: hidden until "show", which plays 0.5 s and settles in "shown"; "hide" plays
// 0.5 s back to "hidden".
AnimatorController Panel() {
  AnimatorController c;
  c.name = "Panel";
  // With these defaults (triggers unset, open false, level 0, speed 1) no any-state condition
  // holds, so the panel rests in "hidden" until a test changes a parameter.
  c.parameters = {{.name = "show", .type = Type::Trigger},
                  {.name = "hide", .type = Type::Trigger},
                  {.name = "open", .type = Type::Bool},
                  {.name = "level", .type = Type::Int},
                  {.name = "speed", .type = Type::Float, .defaultFloat = 1}};
  // The order matters: "hidden" is the default state because it comes first and defaultState stays
  // empty, and SpeedsMultiply reaches "show" as states[1].
  c.states = {
      {.name = "hidden", .length = 1, .loop = true},
      {.name = "show", .length = 0.5f, .next = "shown"},
      {.name = "shown", .length = 1, .loop = true},
      {.name = "hide", .length = 0.5f, .next = "hidden"},
      {.name = "open", .length = 1, .transitions = {{.when = When::BoolFalse, .parameter = "open", .to = "hidden"}}},
      {.name = "fast", .length = 1},
      {.name = "level3", .length = 1},
  };
  c.anyState = {{.when = When::Trigger, .parameter = "show", .to = "show"},
                {.when = When::Trigger, .parameter = "hide", .to = "hide"},
                {.when = When::BoolTrue, .parameter = "open", .to = "open"},
                {.when = When::IntEquals, .parameter = "level", .to = "level3", .threshold = 3},
                {.when = When::FloatGreater, .parameter = "speed", .to = "fast", .threshold = 2}};
  return c;
}

class AnimatorTest : public testing::EngineTest {
 protected:
  AnimatorTest() : object(Make("panel")), animator(object.AddComponent<Animator>()) {
    listener = &object.AddComponent<Listener>(journal);
    animator.SetController(Panel());
    Step();  // the default state's entry is reported on the first step
    // Drops "enter hidden", so that a test's journal begins with the first change it causes
    // itself.
    journal.clear();
  }
  // Declared before animator, because members are initialised in this order and the animator is
  // added to this object.
  SceneObject& object;
  Animator& animator;
  Listener* listener;
};

// Each frame adds (1/60) / 0.5 = 1/30 of normalized time, so 1 + 28 frames stand at 29/30 and the
// thirtieth reaches 1 and moves on to "shown".
TEST_F(AnimatorTest, TriggerEntersItsStateAndTheExitComesAfterTheStateLength) {
  EXPECT_EQ(animator.CurrentStateName(), "hidden");
  animator.SetTrigger("show");
  EXPECT_TRUE(animator.GetBool("show"));
  Step();
  EXPECT_TRUE(animator.IsInState("show"));
  EXPECT_FALSE(animator.GetBool("show")) << "the transition consumes its trigger";
  EXPECT_THAT(journal, ElementsAre("exit hidden", "enter show"));
  // The entering frame counts: 30 frames of 1/60 s make the 0.5 s.
  Step(28);
  EXPECT_TRUE(animator.IsInState("show"));
  EXPECT_NEAR(animator.NormalizedTime(), 29.0 / 30.0, 1e-4);
  Step();
  EXPECT_THAT(journal, ElementsAre("exit hidden", "enter show", "exit show", "enter shown"));
  EXPECT_TRUE(animator.IsInState("shown"));
}

// At time scale 0 the trigger still takes the scaled animator into "show", since conditions are
// tested even when no time passes, but its normalized time stays at 0.
TEST_F(AnimatorTest, GameTimeStopsWithTheClockAndUnscaledTimeDoesNot) {
  SceneObject& other = Make("unscaled");
  auto& unscaled = other.AddComponent<Animator>();
  unscaled.updateMode = AnimatorUpdateMode::UnscaledTime;
  unscaled.SetController(Panel());
  Time::SetTimeScale(0);
  animator.SetTrigger("show");
  unscaled.SetTrigger("show");
  StepSeconds(1);
  EXPECT_TRUE(animator.IsInState("show"));
  EXPECT_DOUBLE_EQ(animator.NormalizedTime(), 0);
  EXPECT_TRUE(unscaled.IsInState("shown"));
  Time::SetTimeScale(2);  // game time runs twice as fast: 0.25 s of frames
  Step(15);
  EXPECT_TRUE(animator.IsInState("shown"));
}

TEST_F(AnimatorTest, SpeedsMultiply) {
  animator.speed = 2;
  AnimatorController c = Panel();
  c.states[1].speed = 0.5f;  // "show" at half speed: 0.5 s in all
  animator.SetController(std::move(c));
  animator.speed = 4;
  animator.SetTrigger("show");
  // The rate is 0.5 * 4 = 2, so a frame counts for 1/30 s of the state and the fifteenth completes
  // its 0.5 s.
  StepSeconds(0.25f - 0.001f);  // 0.5 s / (0.5 * 4)
  EXPECT_TRUE(animator.IsInState("shown"));
}

TEST_F(AnimatorTest, ConditionsOnBoolIntAndFloatParameters) {
  animator.SetBool("open", true);
  Step();
  EXPECT_TRUE(animator.IsInState("open"));
  Step(5);
  EXPECT_TRUE(animator.IsInState("open")) << "an any-state transition does not re-enter its own target";
  animator.SetBool("open", false);
  Step();
  EXPECT_TRUE(animator.IsInState("hidden"));
  animator.SetInteger("level", 2);
  Step();
  EXPECT_TRUE(animator.IsInState("hidden"));
  animator.SetInteger("level", 3);
  Step();
  EXPECT_TRUE(animator.IsInState("level3"));
  // Left at 3, "level" would pull the animator out of "fast" again, as its any-state transition
  // applies from every state but "level3".
  animator.SetInteger("level", 0);
  animator.SetFloat("speed", 2.5f);
  Step();
  EXPECT_TRUE(animator.IsInState("fast"));
  EXPECT_FLOAT_EQ(animator.GetFloat("speed"), 2.5f);
  EXPECT_EQ(animator.GetInteger("level"), 0);
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionUsesItOrItIsReset) {
  AnimatorController c;
  c.parameters = {{.name = "go", .type = Type::Trigger}};
  c.states = {{.name = "intro", .length = 0.5f, .next = "idle"},
              {.name = "idle", .length = 1, .loop = true,
               .transitions = {{.when = When::Trigger, .parameter = "go", .to = "run"}}},
              {.name = "run", .length = 1, .loop = true}};
  animator.SetController(c);
  // "intro" has no transitions and there are no any-state ones, so the trigger stays set until
  // "idle", entered after 0.5 s, tests it and moves to "run".
  animator.SetTrigger("go");
  Step(10);
  EXPECT_TRUE(animator.IsInState("intro"));
  EXPECT_TRUE(animator.GetBool("go"));
  StepSeconds(0.5f);
  EXPECT_TRUE(animator.IsInState("run"));

  animator.Play("intro");
  animator.SetTrigger("go");
  // Without the reset the trigger would still be set when "intro" ends, and "idle" would go on to
  // "run" as above.
  animator.ResetTrigger("go");
  StepSeconds(1);
  EXPECT_TRUE(animator.IsInState("idle"));
}

TEST_F(AnimatorTest, PlayJumpsAtOnceAndIsReportedOnTheNextStep) {
  EXPECT_TRUE(animator.Play("show", 0.5f));
  EXPECT_TRUE(animator.IsInState("show"));
  EXPECT_DOUBLE_EQ(animator.NormalizedTime(), 0.5);
  EXPECT_THAT(journal, IsEmpty());
  Step();
  EXPECT_THAT(journal, ElementsAre("exit hidden", "enter show"));
  StepSeconds(0.25f - DT);  // half of 0.5 s was left, and the first step counted
  EXPECT_TRUE(animator.IsInState("shown"));

  journal.clear();
  animator.Play("shown");  // the current state again: a restart
  Step();
  EXPECT_THAT(journal, ElementsAre("exit shown", "enter shown"));
  // "shown" lasts 1 s, so one step after the restart the normalized time equals the frame time.
  EXPECT_NEAR(animator.NormalizedTime(), DT, 1e-6);

  testing::LogCapture log;
  EXPECT_FALSE(animator.Play("missing"));
  EXPECT_TRUE(animator.IsInState("shown"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no state 'missing'"));
}

TEST_F(AnimatorTest, StatesPlayByTheirNameHash) {
  // The second name is put together at run time, so equal hashes show that the characters count
  // and not where the string is stored.
  EXPECT_EQ(Animator::StringToHash("show"), Animator::StringToHash(std::string("sh") + "ow"));
  EXPECT_NE(Animator::StringToHash("show"), Animator::StringToHash("shown"));
  EXPECT_TRUE(animator.Play(Animator::StringToHash("shown"), 0.25f));
  EXPECT_TRUE(animator.IsInState("shown"));
  EXPECT_DOUBLE_EQ(animator.NormalizedTime(), 0.25);
  testing::LogCapture log;
  EXPECT_FALSE(animator.Play(Animator::StringToHash("missing")));
  EXPECT_TRUE(animator.IsInState("shown"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(AnimatorTest, EventsArriveAtTheirTimesOncePerCycle) {
  AnimatorController c;
  c.states = {{.name = "once", .length = 1, .next = "loop",
               .events = {{1.0f, "end", ""}, {0.0f, "begin", ""}, {0.5f, "half", "x"}}},
              {.name = "loop", .length = 0.5f, .loop = true, .events = {{0.5f, "tick", ""}}}};
  animator.SetController(c);
  Step();
  // A new controller starts afresh: the old state's exit is not reported.
  EXPECT_THAT(journal, ElementsAre("enter once", "event begin"));
  StepSeconds(0.5f);
  EXPECT_THAT(journal, ElementsAre("enter once", "event begin", "event half(x)"));
  // An ASSERT, because the next line indexes both entries and must not run with fewer.
  ASSERT_EQ(listener->eventTimes.size(), 2u);
  // "begin" comes in the first frame, at 1/60 s, and "half" in the frame that reaches 0.5 s, 29
  // frames later, so the gap may be a frame short of 0.5 s.
  EXPECT_NEAR(listener->eventTimes[1] - listener->eventTimes[0], 0.5, DT + 1e-6);
  journal.clear();
  StepSeconds(1.5f);  // to 2.02 s
  // The end event comes before the exit; the looping state ticks 0.25 s into each
  // cycle, at 1.25 s and 1.75 s.
  EXPECT_THAT(journal, ElementsAre("event end", "exit once", "enter loop", "event tick", "event tick"));
}

TEST_F(AnimatorTest, AnEventNobodyAnswersIsWarnedAboutOnce) {
  AnimatorController c;
  c.states = {{.name = "loop", .length = 0.1f, .loop = true, .events = {{0.5f, "ignored", ""}}}};
  animator.SetController(c);
  testing::LogCapture log;
  // About ten cycles of 0.1 s, each sending the event once, yet one warning in all.
  StepSeconds(1);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << log.Dump();
  EXPECT_TRUE(log.Contains("no component answered the event 'ignored'"));
}

TEST_F(AnimatorTest, ListenersMayPlayOrDestroyWhileTheyAreTold) {
  // When "show" ends, the animator is already in "shown" as this exit is reported; Play then
  // replaces "shown" with "hide" from inside the report.
  listener->onExit = [](Animator& a, const AnimatorStateInfo& s) {
    if (s.IsName("show")) a.Play("hide");
  };
  animator.SetTrigger("show");
  StepSeconds(0.5f);
  EXPECT_TRUE(animator.IsInState("hide"));
  Step();
  EXPECT_THAT(journal, ElementsAre("exit hidden", "enter show", "exit show", "enter hide"))
      << "'shown' was entered and left inside the report, so it is never reported";

  // Destroys the animator and the listener while the exit of "hide" is being reported. The lambda
  // captures the fixture, which survives, and runs from the copy made in OnStateExit.
  listener->onExit = [this](Animator&, const AnimatorStateInfo&) { engine.DestroyNow(object); };
  StepSeconds(0.5f);
  EXPECT_EQ(engine.Find("panel"), nullptr);
  // object, animator and listener now refer to destroyed things and must not be used; this step
  // shows that the engine runs on without them.
  Step();
}

TEST_F(AnimatorTest, DeactivationStartsAgainFromTheDefaultUnlessStateIsKept) {
  animator.SetTrigger("show");
  StepSeconds(1);
  // Different from the default of 1 but below the threshold of 2, so it would not lead to "fast".
  animator.SetFloat("speed", 1.5f);
  object.SetActive(false);
  object.SetActive(true);
  EXPECT_TRUE(animator.IsInState("hidden"));
  EXPECT_FLOAT_EQ(animator.GetFloat("speed"), 1) << "parameters are back at their defaults";

  animator.keepStateOnDisable = true;
  animator.Play("shown");
  object.SetActive(false);
  StepSeconds(1);
  object.SetActive(true);
  EXPECT_TRUE(animator.IsInState("shown"));
}

TEST_F(AnimatorTest, ContentErrorsAreLoggedAndTheRestWorks) {
  testing::LogCapture log;
  AnimatorController c = Panel();
  c.anyState.push_back({.when = When::Trigger, .parameter = "show", .to = "nowhere"});
  c.anyState.push_back({.when = When::Trigger, .parameter = "nothing", .to = "show"});
  c.anyState.push_back({.when = When::BoolTrue, .parameter = "level", .to = "show"});
  // Had this one replaced the first "show", the state would last 3 s with no next, and the final
  // check would not find "shown" after 0.5 s.
  c.states.push_back({.name = "show", .length = 3});
  animator.SetController(c);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown state 'nowhere'"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown parameter 'nothing'"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "parameter 'level' (int) cannot be tested"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "state 'show' is declared twice"));
  log.Clear();

  animator.SetFloat("missing", 1);
  animator.SetFloat("missing", 2);
  // "speed" exists but is a float. That makes the second warning; the two calls on "missing" share
  // the first.
  animator.SetBool("speed", true);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u) << log.Dump();
  EXPECT_FALSE(animator.HasParameter("missing"));

  animator.SetTrigger("show");
  StepSeconds(0.5f);
  EXPECT_TRUE(animator.IsInState("shown")) << "the first 'show' state, 0.5 s long, is the one kept";
}

TEST_F(AnimatorTest, WithoutAControllerNothingHappens) {
  Animator& bare = Make("bare").AddComponent<Animator>();
  testing::LogCapture log;
  bare.SetTrigger("show");
  Step();
  EXPECT_EQ(bare.CurrentStateName(), "");
  // The current name is empty too, so a plain comparison would say true; IsInState tests for a
  // controller first.
  EXPECT_FALSE(bare.IsInState(""));
  EXPECT_FALSE(bare.Play("show"));
}

}  // namespace
}  // namespace platform
