/*
 * Drives the text command engine from script to result: a test launches a script, ticks frames and
 * sends events, then reads the outcome from the recorder, the completion counter, captured log
 * lines and the input filter. The recorder gets an entry for a finished command and "end:" plus
 * the launch id when the list is done. Fixture state lasts for a whole test, so loops reset what
 * they check on each turn. Time moves through Tick and TickSeconds, which lets a check sit just
 * before and just after the moment a command ends. The later tests cover what the commands lean
 * on: targets, scroll maths, file loading and relaunching.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/kernel/ui/FilteredInputModule.h"
#include "modules/guidance/commands/FlowCommands.h"
#include "modules/guidance/commands/PointingCommands.h"
#include "modules/guidance/commands/ScrollRectUtils.h"
#include "modules/guidance/commands/Targetable.h"
#include "modules/guidance/commands/TxtCommandEngine.h"
#include "modules/guidance/commands/TxtCommandsInstallers.h"
#include "modules/guidance/commands/TxtCommandsTestKit.h"
#include "modules/guidance/commands/TxtEventService.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/media/MediaComponents.h"
#include "platform/media/ParticleSystem.h"
#include "platform/serial/Serial.h"
#include "platform/testing/AllocationCounter.h"
#include "platform/testing/LogCapture.h"
#include "platform/ui/ScrollRect.h"

namespace modules::guidance {
namespace {

using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

using testing::Recorder;
using testing::TxtCommandsTest;

// One script and what its launch must leave behind. Macros text is handed over separately from the
// script, so a case can tell an error in one from an error in the other.
struct ScriptCase {
  const char* name;
  const char* macros;  // nullptr: none
  const char* script;
  std::vector<std::string> completed;  // what the recorder wrote while Launch ran
  const char* logged;                  // a line fragment, or nullptr
  // Counts the errors Launch returns. An unknown command word or a missing target is a log line
  // and not an error, so those cases expect 0.
  size_t errors;
};

TEST_F(TxtCommandsTest, ScriptsAreReadWholeBeforeAnythingRuns) {
  const std::vector<ScriptCase> cases = {
      {"comments only", nullptr, "// one\n\n   // two\n", {"end:test"}, nullptr, 0},
      {"lower-case id", nullptr, "filter Crate\nbox_unknown", {"1", "end:test"}, "Command box_unknown (line 2, column 1)", 0},
      {"a tab joins the words", nullptr, "WAIT\t1", {"end:test"}, "Not recognized command on dialog. Command WAIT1", 0},
      {"macros text ahead, no final line feed", "MACRO PICK\nFILTER $1\nEND MACRO", "PICK Crate",
       {"4", "end:test"}, "#macro# Expanding FILTER $1 to FILTER Crate", 0},
      {"missing word", nullptr, "FILTER Crate\n  WAIT", {"end:test"},
       "Script parse error in 'test' line 2, column 7: expected a number of seconds", 1},
      {"bad integer", nullptr, "CLICK Crate _ _ (0,0,0) 1.5", {"end:test"}, "line 1, column 25: expected a whole number", 1},
      {"bad boolean", nullptr, "WAIT_EVENT go maybe", {"end:test"}, "line 1, column 15: expected true or false", 1},
      {"CHECK_HISTORY is not a boolean", nullptr, "WAIT_EVENT go CHECK_HISTORY", {"end:test"}, "expected true or false", 1},
      {"nameless macro", nullptr, "MACRO\nFILTER A\nEND MACRO", {"end:test"}, "line 1, column 6: expected a macro name", 1},
      {"error in an expanded line", "MACRO NAP\nWAIT\nEND MACRO", "FILTER A\nNAP", {"end:test"},
       "line 2 (macro NAP), column 5: expected a number of seconds", 1},
      {"error in the macros text", "MACRO", "FILTER A", {"end:test"}, "macros text line 1", 1},
      {"every error is reported", nullptr, "WAIT\nPOINT\nBOX_UNKNOWN\nCAMERA ZOOM", {"end:test"}, "line 4, column 12", 3},
      {"unknown target", nullptr, "CLICK Nowhere\nFILTER A", {"1", "2", "end:test"},
       "Command targetable: target not found Nowhere", 0},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.name);
    recorder->log.clear();
    completions = 0;
    // Macros stay with an engine: a new one per case.
    platform::testing::LogCapture log;
    TxtCommandEngine& engine = Make(c.name).AddComponent<TxtCommandEngine>();
    if (c.macros) engine.SetMacrosText(c.macros);
    container.Inject(engine);
    // No frame is ticked in this loop: whatever runs here must finish inside Launch, and the
    // checks below read the result at once.
    const auto errors = engine.Launch(c.script, [this] { ++completions; }, "test");
    EXPECT_EQ(errors.size(), c.errors) << log.Dump();
    EXPECT_EQ(completions, 1);
    // The match is exact and ordered, so a command that ran before an error was found would show
    // up as an extra entry.
    EXPECT_THAT(recorder->log, ElementsAreArray(c.completed)) << log.Dump();
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << log.Dump();
    }
  }
}

// The first launch holds nothing but definitions and completes at once; the second can still
// expand ANY from it, which is why the counter ends at 2.
TEST_F(TxtCommandsTest, MacrosStayAcrossLaunchesAndTakeTheirHighestParametersFirst) {
  platform::testing::LogCapture log;
  Run("MACRO ANY\nWAIT_MULTI_EVENT $1 $10 $12\nEND MACRO\nMACRO ANY\nFILTER X\nEND MACRO");
  Run("ANY a b c d e f g h i j");
  // Ten arguments are given, so $1 becomes a and $10 becomes j, not a0. There is no twelfth
  // argument, and $12 stays as written instead of turning into a2.
  auto& wait = Command<TxtCommandWaitMultipleEvents>(0);
  EXPECT_THAT(wait.eventNames, ElementsAre("a", "j", "$12"));  // the first definition wins
  // Any one of the listed names ends the wait; a is never sent.
  events->SendEvent("j");
  Tick();
  EXPECT_EQ(completions, 2);
}

// Reading must not depend on the machine's locale: a comma is neither a decimal point nor a
// thousands separator.
TEST_F(TxtCommandsTest, NumbersReadAsEnUsAndVectorsWithOrWithoutParentheses) {
  float value = 7;
  // Blanks around the number and an exponent are accepted: -1.5e1 is -15.
  EXPECT_TRUE(TxtCommandBase::TryParseFloat(" -1.5e1 ", value));
  EXPECT_FLOAT_EQ(value, -15);
  // The whole text has to be a finite number, so a valid start such as the 1.5 in 1.5x is not
  // enough.
  for (const char* bad : {"0,5", "1,000", "", "abc", "1.5x", "nan"}) EXPECT_FALSE(TxtCommandBase::TryParseFloat(bad, value)) << bad;
  EXPECT_EQ(TxtCommandBase::ParseToVector3("(1,2,3)"), Vec3(1, 2, 3));
  // A fourth component is dropped without spoiling the first three, while a text with no numbers
  // gives the zero vector.
  EXPECT_EQ(TxtCommandBase::ParseToVector3("1,2,3,4"), Vec3(1, 2, 3));
  EXPECT_EQ(TxtCommandBase::ParseToVector3("FOLLOW"), Vec3(0));
  // Capturing starts after the Vector3 calls, so the lines checked below come from ParseToVector2
  // alone: none for a good value, one that quotes the field for a bad one.
  platform::testing::LogCapture log;
  EXPECT_EQ(TxtCommandBase::ParseToVector2("(4,5)"), Vec2(4, 5));
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(TxtCommandBase::ParseToVector2("FOLLOW"), Vec2(0));
  EXPECT_TRUE(log.Contains("Invalid Vector2 parse from field: FOLLOW"));

  // WAIT 0,5 does not stop the script: its time reads as 0 and the command after it is still
  // built.
  Run("WAIT 0,5\nWAIT 0.25");
  EXPECT_FLOAT_EQ(Command<TxtCommandWait>(0).time, 0);
  EXPECT_FLOAT_EQ(Command<TxtCommandWait>(1).time, 0.25f);
}

// Walks one script through its waits, checking after each step how many commands have finished and
// which input filter is in force.
TEST_F(TxtCommandsTest, WaitsOnGameTimeAndEventsWithTheirRestrictions) {
  Run("FILTER Crate\nWAIT_EVENT crate_tapped\nWAIT 0.5\nWAIT_EVENT go true\nWAIT_MULTI_EVENT a b");
  EXPECT_EQ(Filter(), "Crate");  // FILTER, then a wait of input None keeps it
  events->SendEvent("other");
  // Three frames with an unrelated event must not move the script; the single entry is FILTER's
  // own.
  Tick(3);
  EXPECT_EQ(recorder->log.size(), 1u);
  events->SendEvent("crate_tapped");
  Tick();
  EXPECT_EQ(Filter(), framework::FilteredInputModule::LOCKED_NAME);  // WAIT's own restriction
  // A stopped time scale separates game time from frame time: a second of frames passes and the
  // 0.5 s wait has not advanced.
  platform::Time::SetTimeScale(0);
  TickSeconds(1);
  EXPECT_EQ(recorder->log.size(), 2u);  // game time stood still
  platform::Time::SetTimeScale(1);
  TickSeconds(0.5f);
  Tick();
  EXPECT_EQ(recorder->log.size(), 3u);
  // WAIT_EVENT go is the running command here, so this b arrives too early. The later wait does
  // not look into the history and needs a fresh b, which is why completions is still 0 below.
  events->SendEvent("b");  // before WAIT_MULTI_EVENT runs: only history
  events->SendEvent("go");
  Tick(2);
  EXPECT_EQ(recorder->log.size(), 4u);
  EXPECT_EQ(completions, 0);
  events->SendEvent("b");
  Tick();
  EXPECT_EQ(completions, 1);
  EXPECT_THAT(recorder->log, ElementsAre("1", "2", "3", "4", "5", "end:test"));
  EXPECT_EQ(Filter(), framework::FilteredInputModule::LOCKED_NAME);  // the engine never lifts it
}

// The same past event is met by two waits: with CHECK_HISTORY the command ends inside the launch,
// without it the command keeps listening for a new one.
TEST_F(TxtCommandsTest, TheHistoryEndsAWaitOnlyWhenAsked) {
  events->SendEvent("seen");
  Run("WAIT_EVENT seen false CHECK_HISTORY");
  EXPECT_EQ(completions, 1);
  Run("WAIT_EVENT seen");
  Tick(3);
  EXPECT_EQ(completions, 1);
  // ListenerCount is not part of the service interface, hence the cast. A count of 1 shows that
  // the finished wait has stopped listening and just the current one remains.
  EXPECT_EQ(dynamic_cast<TxtEventService&>(*events).ListenerCount(), 1u);
  Run("");  // a new launch drops the waiting one, and with it its listening
  EXPECT_EQ(dynamic_cast<TxtEventService&>(*events).ListenerCount(), 0u);
  // The dropped launch never reports completion: one count is from the first launch and one from
  // the empty script.
  EXPECT_EQ(completions, 2);
}

// ZOOM holds the script for its duration, while CENTER with NO_WAIT lets it go on at once. The
// quotes keep the two words of Big Crate together as one target name.
TEST_F(TxtCommandsTest, CameraCommandsDriveTheCameraService) {
  SceneObject& crate = Make("Big Crate");
  crate.GetTransform().SetPosition(Vec3(3, 0, 4));
  platform::testing::LogCapture log;
  Run("CAMERA ZOOM 0.5 1\nCAMERA CENTER \"Big Crate\" 0.5 NO_WAIT\nCAMERA LOCK\nCAMERA unlock");
  // Just past the zoom's 1 s the factor is already there but the command has not yet reported; it
  // does so within the next 0.1 s.
  TickSeconds(1.05f);
  EXPECT_TRUE(recorder->log.empty());
  EXPECT_NEAR(Zoom().ZoomFactor(), 0.5f, 0.01f);
  TickSeconds(0.1f);
  EXPECT_EQ(recorder->log.size(), 5u) << log.Dump();  // 1.1 s, then three that do not wait, and the end
  EXPECT_TRUE(log.Contains("Invalid camera command"));
  EXPECT_FALSE(log.Contains("target not found"));
  // The centring started when the zoom ended and takes 0.5 s on its own, so it needs this extra
  // time although the script is already over.
  TickSeconds(1);
  // The ground seen at screen point (540, 960) must now be the crate's x and z, 3 and 4.
  EXPECT_NEAR(Ground(Vec2(540, 960)).x, 3, 0.05f);
  EXPECT_NEAR(Ground(Vec2(540, 960)).z, 4, 0.05f);
}

// Two CLICKs on one button: the first finds it by its targetable key and shows the hand, the
// second finds it by object name, names its own event and skips the hand.
TEST_F(TxtCommandsTest, ClickPointsAtItsTargetLetsOnlyItBeTappedAndWaitsForItsEvent) {
  SceneObject& list = MakeImage("List", *canvas, 0, 0, 1080, 800);
  platform::ui::ScrollRect& scroll = list.AddComponent<platform::ui::ScrollRect>();
  SceneObject& button = MakeImage("Play Button", list, 100, 100, 200, 100);
  Targetable& key = button.AddComponent<Targetable>();
  // The key has to be set before Inject, since that is when the targetable registers under it.
  key._keyId = "play";
  container.Inject(key);
  platform::ui::Canvas::ForceUpdateCanvases();

  Run("CLICK \"play\"\nCLICK \"Play Button\" pressed NO_POINTER");
  EXPECT_FALSE(scroll.Enabled());  // the list cannot move away from under the hand
  EXPECT_EQ(Filter(), framework::FilteredInputModule::LOCKED_NAME);
  // While the hand is coming up, input is locked altogether; the filter opens to the button once
  // it is in place.
  Tick(2);
  EXPECT_EQ(Filter(), "Play Button");
  events->SendEvent("Play Button");  // not the awaited name: the quoted one is
  Tick(2);
  EXPECT_TRUE(recorder->log.empty());
  events->SendEvent("play");
  EXPECT_EQ(Filter(), framework::FilteredInputModule::LOCKED_NAME);  // no second tap
  TickSeconds(0.5f);
  EXPECT_THAT(recorder->log, ElementsAre("1"));
  EXPECT_TRUE(scroll.Enabled());
  EXPECT_EQ(Filter(), "Play Button");  // NO_POINTER restricts at once, scroll left alone
  EXPECT_TRUE(scroll.Enabled());
  events->SendEvent("play");
  // The second CLICK names pressed as its event, so that name ends it and not the target's.
  events->SendEvent("pressed");
  TickSeconds(0.5f);
  EXPECT_EQ(completions, 1);
}

// A target destroyed while the hand comes up ends its CLICK with a logged line; the script
// goes on, and nothing waits for a tap on what is gone.
TEST_F(TxtCommandsTest, AClickWhoseTargetIsDestroyedWhileTheHandShowsEndsAndSaysSo) {
  // Both kinds of target are tried because a screen object and a world object are pointed at in
  // different ways.
  for (const bool onScreen : {false, true}) {
    SCOPED_TRACE(onScreen ? "a screen target" : "a world target");
    recorder->log.clear();
    completions = 0;
    SceneObject& doomed = onScreen ? MakeImage("Doomed", *canvas, 100, 100, 200, 100) : Make("Doomed");
    platform::ui::Canvas::ForceUpdateCanvases();
    platform::testing::LogCapture log;
    Run("CLICK Doomed\nFILTER After");
    // Destroyed right after the launch, while the hand is still on its way, so the CLICK has not
    // yet begun to wait for a tap.
    engine.Destroy(doomed);
    TickSeconds(2);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "CLICK: the target Doomed was destroyed; the command ends"))
        << log.Dump();
    EXPECT_THAT(recorder->log, ElementsAre("1", "2", "end:test"));
    EXPECT_EQ(completions, 1);
    // The filter of the next command is in force, which shows that no lock from the ended CLICK is
    // left over.
    EXPECT_EQ(Filter(), "After");
  }
}

// A POINT command lasts until its hand has finished showing, and HIDE until the hand has finished
// hiding, so the script's pace follows the hands' animations.
TEST_F(TxtCommandsTest, PointAndHideEndWhenTheHandsReport) {
  SceneObject& crate = Make("Crate");
  Run("POINT Crate (0,1,0)\nPOINT HIDE\nPOINT Crate FOLLOW");
  TickSeconds(0.9f);
  EXPECT_TRUE(recorder->log.empty());  // the world hand takes a second to show
  // 0.9 s and 0.2 s make 1.1 s, just past the second that the world hand needs.
  TickSeconds(0.2f);
  EXPECT_THAT(recorder->log, ElementsAre("1"));
  TickSeconds(0.3f);  // the screen hand reports its hide first
  EXPECT_THAT(recorder->log, ElementsAre("1", "2"));
  TickSeconds(1.2f);
  EXPECT_EQ(completions, 1);
  // Three commands and the end entry.
  EXPECT_EQ(recorder->log.size(), 4u);
  platform::testing::LogCapture log;
  // FOLLOW stands in the place of the offset, as in the script above; giving both is a parse
  // error, and Launch returns it.
  EXPECT_EQ(Run("POINT Crate (0,1,0) FOLLOW").size(), 1u);
  (void)crate;
}

// Counts pointer releases, so a test can see that a command released the button exactly once.
struct ReleaseCounter : platform::Component, platform::ui::IPointerUpHandler {
  int releases = 0;
  void OnPointerUp(platform::ui::PointerEventData&) override { ++releases; }
};

// The commands that act on one named object, each against a small scene: what it did, or
// the line that says why it could not; the script goes on either way.
TEST_F(TxtCommandsTest, ObjectCommandsActOnTheirTargetOrSayWhyNot) {
  // Registered before the template is used, because the template names its ParticleSystem
  // component by type.
  platform::RegisterMediaComponents();
  // playOnAwake is off, so a playing Burst can only be the work of the PARTICLE command.
  auto effect = std::make_shared<platform::serial::Json>(platform::serial::Json::parse(R"({"object": {
      "name": "Sparks",
      "children": [{"name": "Burst",
                    "components": [{"type": "ParticleSystem", "settings": {"playOnAwake": false}}]}]}})"));
  // The effect is supplied from memory under its resource path, so the test needs no asset file.
  platform::Resources::Override<platform::Template>("Test/Sparks",
                                                    std::make_shared<platform::Template>("Sparks", effect));
  SceneObject& view = MakeImage("List", *canvas, 0, 0, 600, 400);
  platform::ui::ScrollRect& scroll = view.AddComponent<platform::ui::ScrollRect>();
  // The content's bottom lies 800 below the view's, so its top, at -800 + 1200 = 400, is level
  // with the top of the 400-high view. That leaves 800 to scroll.
  SceneObject& content = MakeRect("Content", view, 0, -800, 600, 1200);
  scroll.content = &RectOf(content);
  SceneObject& pressable = MakeImage("Pressable", *canvas, 700, 100, 100, 100);
  ReleaseCounter& counter = pressable.AddComponent<ReleaseCounter>();
  SceneObject& crate = Make("Crate");
  SceneObject& shop = MakeImage("Shop Button", *canvas, 700, 300, 100, 100);
  shop.AddComponent<ComponentFindable>().tag = "shop";
  platform::ui::Canvas::ForceUpdateCanvases();
  // Starts at the top, so that SCROLL List 0 has the whole way to travel.
  scroll.SetVerticalNormalizedPosition(1);

  struct Case {
    const char* name;
    const char* script;
    std::function<bool()> done;
    const char* logged;  // an error line fragment, or nullptr
  };
  // The cases share one scene and run in order: RELEASE_BUTTON Nowhere expects the count to be
  // still 1 from the case before it.
  const std::vector<Case> cases = {
      {"SCROLL tweens the view", "SCROLL List 0 0.5",
       [&] { return std::abs(scroll.VerticalNormalizedPosition()) < 0.01f; }, nullptr},
      {"SCROLL of no scroll view", "SCROLL Crate 0.5", [] { return true; }, "SCROLL: 'Crate' has no scroll view"},
      {"RELEASE_BUTTON releases", "RELEASE_BUTTON Pressable", [&] { return counter.releases == 1; }, nullptr},
      {"RELEASE_BUTTON of nothing", "RELEASE_BUTTON Nowhere", [&] { return counter.releases == 1; }, nullptr},
      {"PARTICLE plays under its target", "PARTICLE PLAY Test/Sparks Crate (0,2,0)",
       [&] {
         // The effect hangs under its target by name, and the particle system sits on a child of
         // it; the position is therefore checked on Sparks and the playing on Burst.
         const platform::Transform* sparks = crate.GetTransform().Find("Sparks");
         const auto* burst = sparks ? sparks->Owner().GetComponentInChildren<platform::ParticleSystem>() : nullptr;
         return burst && burst->IsPlaying() && sparks->LocalPosition() == Vec3(0, 2, 0);
       },
       nullptr},
      {"PARTICLE of no effect", "PARTICLE PLAY Test/Nothing Crate", [] { return true; },
       "PARTICLE: no particle effect at 'Test/Nothing'"},
      {"FILTER_FINDABLE restricts to the tagged object", "FILTER_FINDABLE shop",
       [&] { return Filter() == "Shop Button"; }, nullptr},
      {"FILTER_FINDABLE of an unknown tag keeps the word", "FILTER_FINDABLE gone", [&] { return Filter() == "gone"; },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recorder->log.clear();
    completions = 0;
    platform::testing::LogCapture log;
    Run(c.script);
    // 0.7 s outlasts the longest command here, the 0.5 s scroll.
    TickSeconds(0.7f);
    EXPECT_EQ(completions, 1) << log.Dump();
    EXPECT_TRUE(c.done()) << log.Dump();
    if (c.logged) {
      EXPECT_TRUE(log.Contains(platform::LogLevel::Error, c.logged)) << log.Dump();
    } else {
      EXPECT_FALSE(log.Contains(platform::LogLevel::Error, "")) << log.Dump();
    }
  }
}

// The start-up task hands the container to every active targetable, which then registers.
TEST_F(TxtCommandsTest, TheInjectTaskRegistersTheActiveTargetables) {
  auto registry = container.Resolve<ITargetableService>();
  struct Case {
    const char* key;
    bool active;
  };
  for (const Case c : {Case{"on", true}, Case{"off", false}}) {
    SceneObject& o = Make(c.key);
    o.AddComponent<Targetable>()._keyId = c.key;
    o.SetActive(c.active);
  }
  TaskInjectTargetables& task = Make("Inject").AddComponent<TaskInjectTargetables>();
  task.Inject(container);
  // The task finishes within TryStart and needs no frame, but it must have its container first.
  task.TryStart();
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_TRUE(registry->HasTarget("on"));
  EXPECT_FALSE(registry->HasTarget("off"));
}

// A 400-high view over 1200 of content: an item's top comes level with the view's top,
// unless the content ends first.
TEST_F(TxtCommandsTest, ScrollToTargetBringsAnItemsTopToTheViewsTopAsFarAsTheContentGoes) {
  SceneObject& view = MakeImage("List", *canvas, 0, 0, 600, 400);
  platform::ui::ScrollRect& scroll = view.AddComponent<platform::ui::ScrollRect>();
  SceneObject& content = MakeRect("Content", view, 0, -800, 600, 1200);
  scroll.content = &RectOf(content);
  struct Case {
    float itemBottom;  // in the content, from its bottom
    float position;    // the vertical position after
    float itemTop;     // the item's top in the view after
  };
  // The content can travel 1200 - 400 = 800. An item with its bottom at 700 has its top at 800,
  // 400 below the content's top, so the position is 1 - 400 / 800 = 0.5. The item at 1100 touches
  // the top and gives 1. The one at 0 would need 1100 of travel, so the position stops at 0 and
  // its top stays at 100 in the view.
  for (const Case c : {Case{700, 0.5f, 400}, Case{1100, 1, 400}, Case{0, 0, 100}}) {
    SCOPED_TRACE(c.itemBottom);
    SceneObject& item = MakeRect("Item", content, 0, c.itemBottom, 600, 100);
    platform::ui::Canvas::ForceUpdateCanvases();
    // Reset to the top each time, so that a case does not start from where the last one ended.
    scroll.SetVerticalNormalizedPosition(1);
    ScrollRectUtils::ScrollToTarget(scroll, RectOf(item));
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), c.position, 0.001f);
    EXPECT_NEAR(ScrollRectUtils::TransformBoundsTo(&RectOf(item), view.GetTransform()).Max().y, c.itemTop, 0.01f);
    engine.DestroyNow(item);
  }
  // Axis 1 is the vertical one: 200 of the 800 travel is 0.25. A missing rect gives empty bounds,
  // and an axis outside the range throws.
  EXPECT_NEAR(ScrollRectUtils::NormalizeScrollDistance(scroll, 1, 200), 0.25f, 0.0001f);
  EXPECT_EQ(ScrollRectUtils::TransformBoundsTo(nullptr, view.GetTransform()).Size(), Vec3(0));
  EXPECT_THROW(ScrollRectUtils::NormalizeScrollDistance(scroll, 3, 1), std::out_of_range);
}

// A key belongs to whoever registers it first; a later claim is logged and changes nothing.
TEST_F(TxtCommandsTest, TargetablesKeepTheirFirstHolderAndLeaveWithTheirObject) {
  auto registry = container.Resolve<ITargetableService>();
  SceneObject& a = Make("A");
  SceneObject& b = Make("B");
  Targetable& first = a.AddComponent<Targetable>();
  first._keyId = "hero";
  Targetable& second = b.AddComponent<Targetable>();
  second._keyId = "hero";
  platform::testing::LogCapture log;
  container.Inject(first);
  // Injecting the same holder again is no conflict: the error count below is 1, and that one is
  // from the second object.
  container.Inject(first);
  container.Inject(second);
  EXPECT_TRUE(log.Contains("Targetable B is trying to register the id hero, but it's already registered to A"));
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);
  EXPECT_EQ(registry->GetTarget("hero"), &first);
  // SetKey adds a key and does not replace the old one: both names lead to the same targetable
  // until its object is destroyed.
  first.SetKey("lead");
  EXPECT_EQ(registry->GetTarget("hero"), &first);
  EXPECT_EQ(registry->GetTarget("lead"), &first);
  platform::Engine::Get().DestroyNow(a);
  // The key becomes free and does not pass to B, whose claim was refused earlier.
  EXPECT_FALSE(registry->HasTarget("hero"));
  EXPECT_FALSE(registry->HasTarget("lead"));
}

// A path that climbs out, an absolute one, one with backslashes and one that does not exist all
// end alike: no parse errors, one completion and a logged line, so a caller waiting for the dialog
// is never stuck.
TEST_F(TxtCommandsTest, FilesLoadOnlyFromInsideTheAssetsRoot) {
  platform::testing::LogCapture log;
  for (const char* path : {"../CMakeLists.txt", "/etc/passwd", "Guidance\\Tutorials\\First", "Nowhere/At/All"}) {
    completions = 0;
    EXPECT_TRUE(engineComponent->LaunchFromFile(path, [this] { ++completions; }).empty());
    EXPECT_EQ(completions, 1) << path;
    EXPECT_TRUE(log.Contains(std::string("ERROR LOADING DIALOG FROM FILE ") + path)) << path;
  }
}

// A CLICK in progress has switched the scroll view off. The new launch has to undo that and stop
// the old routine, or the view would stay frozen.
TEST_F(TxtCommandsTest, ASecondLaunchFinishesTheFirstListAndStopsItsRoutine) {
  SceneObject& list = MakeImage("List", *canvas, 0, 0, 1080, 800);
  platform::ui::ScrollRect& scroll = list.AddComponent<platform::ui::ScrollRect>();
  MakeImage("Item", list, 100, 100, 200, 100);
  platform::ui::Canvas::ForceUpdateCanvases();
  Run("CLICK Item\nFILTER Never", "first");
  EXPECT_FALSE(scroll.Enabled());
  Run("WAIT_EVENT next", "second");
  EXPECT_TRUE(scroll.Enabled());  // OnFinish gave the view back
  // The event the first list was waiting for comes too late: FILTER Never must not run.
  events->SendEvent("Item");
  TickSeconds(1);
  EXPECT_NE(Filter(), "Never");
  EXPECT_TRUE(recorder->log.empty());
  events->SendEvent("next");
  Tick();
  EXPECT_THAT(recorder->log, ElementsAre("1", "end:second"));
  // The replaced launch writes no entry and calls no completion; the single count belongs to the
  // second.
  EXPECT_EQ(completions, 1);
}

// Guards the cost of an idle wait, which is paid on every frame until the player acts.
TEST_F(TxtCommandsTest, AFrameWaitingOnAnEventAllocatesNothing) {
  Run("WAIT_EVENT go");
  // The first frames may still allocate while things settle, so counting starts after them.
  Tick(3);
  platform::testing::AllocationCounter allocations;
  for (int i = 0; i < 10; ++i) engine.Frame(DT);
  // Checked before the event is sent, because storing a new name in the history may allocate.
  EXPECT_EQ(allocations.Count(), 0u);
  events->SendEvent("go");
  Tick();
  EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace modules::guidance
