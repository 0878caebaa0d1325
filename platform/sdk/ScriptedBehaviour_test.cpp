/*
 * Checks which outcome a scripted behaviour ends in and in which frame, how the queue and the
 * default interact, and the text form. Played supplies the callbacks and advances the engine,
 * stamping what comes back with its own frame counter. That counter starts at 0, so an immediate
 * outcome reads @0 and Late(3) reads @3.
 */
#include "platform/sdk/ScriptedBehaviour.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace platform::sdk {
namespace {

// Plays one request and steps frames, noting what came back in which frame.
struct Played {
  std::vector<std::string> lines;
  int frame = 0;

  // The callbacks capture this and read frame when they run, so the Played object must stay in
  // place until late answers have come or been dropped.
  Outcomes Record() {
    return {[this] { lines.push_back("answer@" + std::to_string(frame)); },
            [this](const std::string& why) { lines.push_back("fail:" + why + "@" + std::to_string(frame)); },
            [this](const std::string& why) { lines.push_back("refuse:" + why + "@" + std::to_string(frame)); }};
  }
  void Step(Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) {
      ++frame;
      engine.Frame(1.0f / 60.0f);
    }
  }
};

TEST(ScriptedBehaviour, EachBehaviourEndsInItsOutcomeAtItsFrame) {
  struct Case {
    Behaviour behaviour;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {Behaviour::Answer(), {"answer@0"}},
      {Behaviour::Fail("no network"), {"fail:no network@0"}},
      {Behaviour::Refuse("cancelled"), {"refuse:cancelled@0"}},
      {Behaviour::Late(1), {"answer@1"}},
      {Behaviour::Late(3), {"answer@3"}},
      {Behaviour::Never(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.behaviour.ToText());
    Engine engine;
    ScriptedBehaviour script(c.behaviour);
    Played played;
    EXPECT_EQ(script.Play(played.Record()), c.behaviour);
    // Five frames outlast the longest delay, 3, so a second or stray answer would show too.
    played.Step(engine, 5);
    EXPECT_EQ(played.lines, c.expected);
    EXPECT_EQ(script.Pending(), 0);
  }
}

TEST(ScriptedBehaviour, QueuedBehavioursComeFirstThenTheDefault) {
  ScriptedBehaviour script(Behaviour::Fail("default"));
  // Two answers and one refusal serve three of the five requests; the default serves the rest
  // without being used up.
  script.Then(Behaviour::Answer(), 2);
  script.Then(Behaviour::Refuse());
  EXPECT_EQ(script.Next(), Behaviour::Answer());
  EXPECT_EQ(script.Next(), Behaviour::Answer());
  EXPECT_EQ(script.Next(), Behaviour::Refuse());
  EXPECT_EQ(script.Next(), Behaviour::Fail("default"));
  EXPECT_EQ(script.Next(), Behaviour::Fail("default"));
  EXPECT_EQ(script.Requests(), 5);
}

TEST(ScriptedBehaviour, ResetOrDestructionDropsLateAnswers) {
  Engine engine;
  Played played;
  ScriptedBehaviour reset(Behaviour::Late(2));
  reset.Play(played.Record());
  EXPECT_EQ(reset.Pending(), 1);
  reset.Reset();
  EXPECT_EQ(reset.Pending(), 0);
  auto gone = std::make_unique<ScriptedBehaviour>(Behaviour::Late(1));
  gone->Play(played.Record());
  gone.reset();
  // Four frames go past both delays, 2 and 1, to show that the answers are dropped and not merely
  // late.
  played.Step(engine, 4);
  EXPECT_TRUE(played.lines.empty());
  // A request after the reset still answers.
  reset.Play(played.Record());
  // Requested at frame 4 with a delay of 2, hence 6.
  played.Step(engine, 2);
  EXPECT_EQ(played.lines, std::vector<std::string>{"answer@6"});
}

TEST(ScriptedBehaviour, ParsesWhatItWritesAndRefusesOtherText) {
  for (const Behaviour& b : {Behaviour::Answer(), Behaviour::Fail("x y"), Behaviour::Refuse("limited"),
                             Behaviour::Late(5), Behaviour::Never()}) {
    const auto parsed = Behaviour::Parse(b.ToText());
    ASSERT_TRUE(parsed) << b.ToText();
    EXPECT_EQ(*parsed, b);
  }
  EXPECT_EQ(Behaviour::Parse("fail")->reason, "failed");
  EXPECT_EQ(Behaviour::Parse("late")->frames, 1);
  // Covers numbers out of range or with trailing text, values given to names that take none, and a
  // colon without a reason.
  for (const char* bad : {"", "later", "late:0", "late:x", "late:2x", "never:1", "answer:now", "fail:"}) {
    std::string why;
    EXPECT_FALSE(Behaviour::Parse(bad, &why)) << bad;
    EXPECT_FALSE(why.empty()) << bad;
  }
}

}  // namespace
}  // namespace platform::sdk
