/*
 * Exercises tweens from creation to kill by running engine frames and comparing values, handle
 * queries and callback order. Most cases animate the fixture's value or the local other, linearly,
 * in frames of 0.25 s, so expected numbers are simple fractions of the end value. Mark records a
 * name with the frame number in trace, as in "start@2", which shows both order and timing. Tweens
 * on the same float overwrite each other, so cases that need two results at once use both floats.
 */
#include "platform/tween/Tween.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/testing/LogCapture.h"
#include "platform/tween/TweenFixture.h"

namespace platform::tween {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Host : public Component {};

// Its float lives inside a component and goes away with the scene object, so a tween that outlived
// the object would write to freed memory.
class Box : public Component {
 public:
  float size = 0;
};

class Tweens : public TweenTest {
 protected:
  float other = 0;
  // Animates a second float beside the fixture's value. The linear ease makes progress equal to
  // elapsed time over duration: 0 to 10 in 1 s stands at 2.5 after one frame.
  Tween OtherTo(float end, float duration) {
    return To([this] { return other; }, [this](float v) { other = v; }, end, duration).SetEase(Ease::Linear);
  }
};

// ---------------------------------------------------------------------------
// When a tween first advances

TEST_F(Tweens, FirstAdvanceDependsOnWhereInTheFrameTheTweenWasMade) {
  Hooks& hooks = Make("hooks").AddComponent<Hooks>();
  Host& host = Make("host").AddComponent<Host>();
  Tween between = ValueTo(1, 10).OnStart(Mark("between"));
  Tween inFrame, inRoutine, inCallback, inLate;
  hooks.frame = [&] {
    // The hook runs again in frame 2, and without this test it would replace inFrame with a newer
    // tween before its start is checked.
    if (Time::FrameCount() == 1) inFrame = ValueTo(1, 10).OnStart(Mark("frame"));
  };
  hooks.late = [&] {
    if (Time::FrameCount() == 1) inLate = ValueTo(1, 10).OnStart(Mark("late"));
  };
  // The coroutine reaches its captures through the closure object, so the lambda has to be a named
  // local that outlives the routine. A temporary lambda called in place would leave them dangling.
  auto body = [&]() -> Routine {
    co_await WaitNextFrame{};
    inRoutine = ValueTo(1, 10).OnStart(Mark("routine"));
  };
  host.StartRoutine(body());
  // Lasting exactly one frame, this tween completes in frame 1 and creates the next one while the
  // tween phase is still running.
  ValueTo(1, STEP).OnComplete([&] { inCallback = ValueTo(1, 10).OnStart(Mark("callback")); });

  Frames(1);
  // Made before the tween phase: advanced in it by the frame's whole delta.
  EXPECT_FLOAT_EQ(between.Elapsed(), STEP);
  EXPECT_FLOAT_EQ(inFrame.Elapsed(), STEP);
  EXPECT_FLOAT_EQ(inRoutine.Elapsed(), STEP);
  // Made in the tween phase or after it: first advanced in the next frame.
  EXPECT_TRUE(inCallback.IsActive());
  // Active with nothing elapsed: a tween born during the phase is not picked up by that same pass.
  EXPECT_FLOAT_EQ(inCallback.Elapsed(), 0);
  EXPECT_FLOAT_EQ(inLate.Elapsed(), 0);
  Frames(1);
  EXPECT_FLOAT_EQ(inCallback.Elapsed(), STEP);
  EXPECT_FLOAT_EQ(inLate.Elapsed(), STEP);
  EXPECT_THAT(trace, ElementsAre("between@1", "frame@1", "routine@1", "callback@2", "late@2"));
}

TEST_F(Tweens, DelayHoldsTheStartAndHandsOverTheRestOfTheFrame) {
  value = 3;
  // Frame 1 uses 0.25 s of the delay. Frame 2 needs 0.05 s more and passes the other 0.2 s on to
  // the tween, so elapsed is 0.2 rather than 0 or 0.25.
  Tween t = ValueTo(13, 1).SetDelay(0.3f).OnStart(Mark("start"));
  Frames(1);
  EXPECT_THAT(trace, IsEmpty());
  EXPECT_FLOAT_EQ(t.Elapsed(), 0);
  value = 0;  // read as the start when the delay is over, not at creation
  Frames(1);
  EXPECT_THAT(trace, ElementsAre("start@2"));
  EXPECT_NEAR(t.Elapsed(), 0.2f, 1e-6f);
  // 13 * 0.2 from a start of 0. Had the start been read at creation, as 3, the result would be 3 +
  // 10 * 0.2 = 5.
  EXPECT_NEAR(value, 2.6f, 1e-5f);
}

// Summed float deltas land a hair short of round figures: 25 frames of 0.02 s reach 0.5 s.
TEST_F(Tweens, DelaysAndEndsReachedBySummedFrameTimesCount) {
  int calls = 0;
  DelayedCall(0.5f, [&] { ++calls; });
  Tween t = ValueTo(1, 0.5f).OnComplete(Mark("complete"));
  // With a strict comparison the summed time would still be short after these frames, and both the
  // call and the completion would slip to a 26th.
  Step(25, 0.02f);
  EXPECT_EQ(calls, 1);
  EXPECT_THAT(trace, ElementsAre("complete@25"));
  EXPECT_FALSE(t.IsActive());
  EXPECT_FLOAT_EQ(value, 1);
}

// At time scale 0 the frame's delta is 0, so completion can't depend on time having passed; a
// duration of 0 is already reached.
TEST_F(Tweens, NoDurationCompletesAtTheFirstAdvanceEvenAtTimeScaleZero) {
  Time::SetTimeScale(0);
  Tween t = ValueTo(5, 0).OnComplete(Mark("complete"));
  Frames(1);
  EXPECT_FLOAT_EQ(value, 5);
  EXPECT_FALSE(t.IsActive());
  EXPECT_THAT(trace, ElementsAre("complete@1"));
}

// ---------------------------------------------------------------------------
// Loops

TEST_F(Tweens, LoopKinds) {
  struct Case {
    LoopType type;
    int loops;
    float at1_25;
    float atEnd;
  };
  // At 1.25 s each case is a quarter into its second loop. Restart begins again at 0 and shows
  // 2.5, Yoyo runs back from 10 to 7.5, and Incremental adds to the first loop's 10 for 12.5.
  // Yoyo's resting value depends on parity: three loops end at 10, two end back at 0.
  const Case cases[] = {
      {LoopType::Restart, 3, 2.5f, 10},
      {LoopType::Yoyo, 3, 7.5f, 10},
      {LoopType::Yoyo, 2, 7.5f, 0},
      {LoopType::Incremental, 3, 12.5f, 30},
  };
  for (const Case& c : cases) {
    value = 0;
    int steps = 0;
    Tween t = ValueTo(10, 1).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
    // With a loop length of 1 s, the full duration equals the loop count.
    EXPECT_FLOAT_EQ(t.Duration(), static_cast<float>(c.loops));
    Frames(5);
    EXPECT_FLOAT_EQ(value, c.at1_25) << static_cast<int>(c.type) << " x" << c.loops;
    EXPECT_EQ(t.CompletedLoops(), 1);
    // A loop takes four frames and five have run, so three loops need 7 more and two loops need 3.
    Frames(4 * c.loops - 5);
    EXPECT_FLOAT_EQ(value, c.atEnd) << static_cast<int>(c.type) << " x" << c.loops;
    EXPECT_EQ(steps, c.loops);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(Tweens, EndlessLoopsKeepGoingAndCompleteEndsTheCurrentLoop) {
  int steps = 0;
  Tween t = ValueTo(10, 1).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
  // An endless tween has no final position to jump to, which is why Complete below settles for the
  // end of the loop in progress.
  EXPECT_EQ(t.Duration(), std::numeric_limits<float>::infinity());
  Frames(41);  // 10.25 s
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(steps, 10);
  EXPECT_FLOAT_EQ(value, 2.5f);
  t.Complete();
  EXPECT_FLOAT_EQ(value, 10);  // loop 11 plays forwards
  EXPECT_FALSE(t.IsActive());
}

// ---------------------------------------------------------------------------
// Callbacks, kill and complete

TEST_F(Tweens, CallbacksRunInOrderAndFinishingKills) {
  Tween t = ValueTo(1, 0.5f)
                .OnStart(Mark("start"))
                .OnUpdate(Mark("update"))
                .OnStepComplete(Mark("step"))
                .OnComplete(Mark("complete"))
                .OnKill(Mark("kill"));
  // The tween ends in frame 2; the third frame is there to show that nothing fires after the kill.
  Frames(3);
  EXPECT_THAT(trace, ElementsAre("start@1", "update@1", "update@2", "step@2", "complete@2", "kill@2"));
  EXPECT_FALSE(t.IsActive());
}

TEST_F(Tweens, KillRunsOnlyOnKillAndCompleteJumpsToTheEnd) {
  std::vector<std::string> seen;
  // The returned callback keeps the bare pointer, so it must be given string literals or other
  // text that outlives the tween.
  auto note = [&](const char* what) { return [&seen, what] { seen.push_back(what); }; };
  struct Case {
    const char* name;
    std::function<void(Tween&)> finish;
    float value;
    std::vector<std::string> seen;
  };
  // A plain kill leaves the value where frame 1 put it, at 0.25. Completing writes the end and
  // runs the remaining callbacks, while the silent form writes the end too but still reports the
  // kill.
  const Case cases[] = {
      {"kill", [](Tween& t) { t.Kill(); }, 0.25f, {"kill"}},
      {"kill and complete", [](Tween& t) { t.Kill(true); }, 1, {"update", "step", "complete", "kill"}},
      {"complete", [](Tween& t) { t.Complete(); }, 1, {"update", "step", "complete", "kill"}},
      {"complete silently", [](Tween& t) { t.Complete(false); }, 1, {"kill"}},
  };
  for (const Case& c : cases) {
    value = 0;
    Tween t = ValueTo(1, 1);
    Frames(1);
    seen.clear();
    // Attached after the frame has run, so seen holds just what the finishing call triggers and
    // not that frame's own update.
    t.OnUpdate(note("update")).OnStepComplete(note("step")).OnComplete(note("complete")).OnKill(note("kill"));
    c.finish(t);
    EXPECT_FLOAT_EQ(value, c.value) << c.name;
    EXPECT_EQ(seen, c.seen) << c.name;
    EXPECT_FALSE(t.IsActive()) << c.name;
  }
  // Completing a tween that never started runs its start first.
  value = 0;
  seen.clear();
  ValueTo(4, 1).SetDelay(1).OnStart(note("start")).OnComplete(note("complete")).Complete();
  EXPECT_FLOAT_EQ(value, 4);
  EXPECT_THAT(seen, ElementsAre("start", "complete"));
}

TEST_F(Tweens, KillOrCompleteFromItsOwnCallbacks) {
  Tween a = ValueTo(10, 1);
  a.OnUpdate([&] {
     // The value reaches 5 in frame 2. Killing there leaves it at 5 and runs OnKill in the same
     // frame, without OnComplete.
     if (value >= 5) a.Kill();
   }).OnKill(Mark("a.kill"))
      .OnComplete(Mark("a.complete"));
  int updates = 0, completes = 0;
  Tween b = OtherTo(10, 1);
  b.OnUpdate([&] {
     ++updates;
     // Complete runs the update callback once more, which calls Complete again from inside the
     // first call. That nested call must do nothing, or it would recurse or count a second
     // completion.
     b.Complete();
   }).OnComplete([&] { ++completes; });
  Frames(4);
  EXPECT_FLOAT_EQ(value, 5);
  EXPECT_THAT(trace, ElementsAre("a.kill@2"));
  EXPECT_FLOAT_EQ(other, 10);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(updates, 2);  // the frame's, then the completion's
  EXPECT_FALSE(b.IsActive());
}

TEST_F(Tweens, CallbackExceptionIsLoggedAndStopsOnlyThatTween) {
  // Has to exist before the frames run in order to catch the logged error.
  platform::testing::LogCapture log;
  Tween bad = ValueTo(1, 1).OnUpdate([] { throw std::runtime_error("boom"); });
  OtherTo(1, 1);
  Frames(2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
  EXPECT_FALSE(bad.IsActive());
  // The second tween got both frames, 0.5 s of its 1 s, although the one before it threw.
  EXPECT_FLOAT_EQ(other, 0.5f);
}

// ---------------------------------------------------------------------------
// Many at once, links and targets

TEST_F(Tweens, KillByIdTargetAndAll) {
  Transform& a = Make("a").GetTransform();
  Transform& b = Make("b").GetTransform();
  // Move and Scale register the transform as the tween's target themselves; OtherTo below has no
  // such object and needs SetTarget.
  Move(a, {1, 0, 0}, 1).SetId("ui");
  Scale(a, 2.0f, 1).SetId(7);
  Move(b, {0, 1, 0}, 1).SetId("ui");
  ValueTo(1, 1).SetId(7);
  OtherTo(1, 1).SetTarget(b);

  EXPECT_TRUE(IsTweening(a));
  EXPECT_EQ(KillTarget(a), 2);
  EXPECT_FALSE(IsTweening(a));
  // The tween moving a had this id too but was already killed through its target, so one is left.
  // No frame has run, so b at its end position proves that completing starts the tween first.
  EXPECT_EQ(Kill("ui", true), 1);
  EXPECT_TRUE(math::Approximately(b.Position(), {0, 1, 0}));
  EXPECT_EQ(Kill(7), 1);
  // The pointer form is covered here, the reference form above. The counts 2, 1, 1 and 1 add up to
  // the five tweens made.
  EXPECT_EQ(KillTarget(&b), 1);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  ValueTo(1, 1);
  EXPECT_EQ(KillAll(), 1);
}

TEST_F(Tweens, DestroyedLinkOrTargetKillsTheTweenBeforeItTouchesTheObject) {
  SceneObject& linked = Make("linked");
  Box& linkedBox = linked.AddComponent<Box>();
  SceneObject& targeted = Make("targeted");
  Box& targetBox = targeted.AddComponent<Box>();
  SceneObject& moved = Make("moved");

  // The getter and setter hold a bare reference to the component, so the link is the one thing
  // that tells the tween the object is gone.
  Tween byLink = To([&] { return linkedBox.size; }, [&](float v) { linkedBox.size = v; }, 1.0f, 1)
                     .SetLink(linked)
                     .OnKill(Mark("link.kill"))
                     .OnComplete(Mark("link.complete"));
  Tween byTarget = To([&] { return targetBox.size; }, [&](float v) { targetBox.size = v; }, 1.0f, 1)
                       .SetTarget(targetBox)
                       .OnKill(Mark("target.kill"));
  Tween byTransform = Move(moved.GetTransform(), {1, 1, 1}, 1).OnKill(Mark("move.kill"));
  Frames(1);
  engine.DestroyNow(linked);
  engine.DestroyNow(targeted);
  engine.DestroyNow(moved);
  Frames(1);  // a write into a destroyed object would be a use after free
  // The kills are noticed in the tween phase of frame 2, not inside DestroyNow. OnKill still runs
  // for a tween lost this way, OnComplete does not.
  EXPECT_THAT(trace, ElementsAre("link.kill@2", "target.kill@2", "move.kill@2"));
  EXPECT_FALSE(byLink.IsActive());
  EXPECT_FALSE(byTarget.IsActive());
  EXPECT_FALSE(byTransform.IsActive());

  // Completing a tween whose link is gone only kills it.
  SceneObject& late = Make("late");
  Box& lateBox = late.AddComponent<Box>();
  Tween t = To([&] { return lateBox.size; }, [&](float v) { lateBox.size = v; }, 1.0f, 1)
                .SetLink(late)
                .OnComplete(Mark("late.complete"));
  engine.DestroyNow(late);
  // No frame has run yet, so completing would have to read the start through the destroyed
  // component. The trace staying at three entries shows OnComplete was skipped.
  t.Complete();
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(trace.size(), 3u);
}

// ---------------------------------------------------------------------------
// Time, pause and play

TEST_F(Tweens, UnscaledTweensMoveAtTimeScaleZeroAfterTheScaledOnes) {
  // Created first on purpose: the trace below still has the scaled tween ahead, so the clock
  // decides the order and not creation.
  ValueTo(1, 1).SetUpdate(true).OnUpdate(Mark("unscaled"));
  OtherTo(1, 1).OnUpdate(Mark("scaled"));
  Frames(1);
  EXPECT_THAT(trace, ElementsAre("scaled@1", "unscaled@1"));

  Time::SetTimeScale(0);
  bool real = false, game = false;
  DelayedCall(0.5f, [&] { real = true; }, true);
  DelayedCall(0.5f, [&] { game = true; });
  Frames(2);
  // The unscaled tween went from 0.25 through two frames of real time to 0.75, while the scaled
  // one is held at 0.25.
  EXPECT_FLOAT_EQ(value, 0.75f);
  EXPECT_FLOAT_EQ(other, 0.25f);
  EXPECT_TRUE(real);
  EXPECT_FALSE(game);
  Time::SetTimeScale(1);
  Frames(2);
  EXPECT_FLOAT_EQ(other, 0.75f);
  EXPECT_TRUE(game);
}

TEST_F(Tweens, PausePlayAndAutoPlay) {
  Tween t = ValueTo(1, 1);
  Frames(1);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_TRUE(t.IsActive());
  Frames(2);
  EXPECT_FLOAT_EQ(value, 0.25f);
  t.Play();
  Frames(1);
  EXPECT_FLOAT_EQ(value, 0.5f);

  // No time builds up while it waits. Six frames have passed when it is played, so it starts in
  // frame 7 and shows one frame's progress, 0.25.
  Tween idle = OtherTo(1, 1).SetAutoPlay(false).OnStart(Mark("start"));
  Frames(2);
  EXPECT_THAT(trace, IsEmpty());
  idle.Play();
  Frames(1);
  EXPECT_THAT(trace, ElementsAre("start@7"));
  EXPECT_FLOAT_EQ(other, 0.25f);
}

TEST_F(Tweens, DelayedCallCanBePausedAndKilled) {
  int calls = 0;
  Tween paused = DelayedCall(0.5f, [&] { ++calls; });
  // Adds 10 rather than 1, so a call from the killed tween could not be mistaken for the paused
  // one's.
  Tween killed = DelayedCall(0.5f, [&] { calls += 10; });
  Frames(1);
  paused.Pause();
  killed.Kill();
  Frames(4);
  EXPECT_EQ(calls, 0);
  // The pause kept the 0.25 s already counted, so one more frame is enough to reach 0.5 s.
  paused.Play();
  Frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(paused.IsActive());
}

TEST_F(Tweens, GotoRestartAndTheirQueries) {
  Tween t = ValueTo(10, 1).SetLoops(2).SetDelay(0.5f).OnStart(Mark("start")).OnStepComplete(Mark("step"));
  EXPECT_FLOAT_EQ(t.Duration(), 2);
  EXPECT_FLOAT_EQ(t.Duration(false), 1);
  EXPECT_FLOAT_EQ(t.Delay(), 0.5f);

  // Positions don't include the delay: 1.5 s is halfway through the second loop, hence the value
  // 5, an in-loop elapsed time of 0.5 and one completed loop.
  t.Goto(1.5f);  // no callbacks, paused
  EXPECT_FLOAT_EQ(value, 5);
  EXPECT_FLOAT_EQ(t.Elapsed(), 1.5f);
  EXPECT_FLOAT_EQ(t.Elapsed(false), 0.5f);
  EXPECT_EQ(t.CompletedLoops(), 1);
  EXPECT_FALSE(t.IsPlaying());
  Frames(2);
  EXPECT_FLOAT_EQ(value, 5);
  EXPECT_THAT(trace, IsEmpty());

  t.Restart();  // back to the start value, then the delay again
  EXPECT_FLOAT_EQ(value, 0);
  // These two frames use up the 0.5 s delay exactly; the next two bring the first loop to its
  // middle.
  Frames(2);
  EXPECT_FLOAT_EQ(value, 0);
  Frames(2);
  EXPECT_FLOAT_EQ(value, 5);
  // Landing on the full duration finishes and kills the tween even though it was reached by Goto.
  t.Goto(2);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FLOAT_EQ(value, 10);
  // OnStart stayed silent in the frames played after Restart as well, and the jump to the end
  // passed the loop ends without a step callback.
  EXPECT_THAT(trace, IsEmpty());
}

// ---------------------------------------------------------------------------
// Values and targets

TEST_F(Tweens, ValueKinds) {
  Vec2 v2{0, 0};
  Vec3 v3{0, 0, 0};
  Color c = Color::Black();
  int n = 0;
  Quat q = math::Identity();
  To([&] { return v2; }, [&](const Vec2& v) { v2 = v; }, Vec2{2, 4}, 1).SetEase(Ease::Linear);
  To([&] { return v3; }, [&](const Vec3& v) { v3 = v; }, Vec3{2, 4, 6}, 1).SetEase(Ease::Linear);
  To([&] { return c; }, [&](const Color& v) { c = v; }, Color::Clear(), 1).SetEase(Ease::Linear);
  To([&] { return n; }, [&](int v) { n = v; }, 10, 1).SetEase(Ease::Linear);
  To([&] { return q; }, [&](const Quat& v) { q = v; }, math::Euler(0, 90, 0), 1).SetEase(Ease::Linear);
  // Stops at a quarter so that the int tween sits on the tie 2.5; the other kinds are checked at
  // the half.
  Frames(1);
  EXPECT_EQ(n, 2);  // 2.5 rounds to even
  Frames(1);
  EXPECT_EQ(v2, Vec2(1, 2));
  EXPECT_EQ(v3, Vec3(1, 2, 3));
  EXPECT_EQ(c, Color(0, 0, 0, 0.5f));
  EXPECT_EQ(n, 5);
  EXPECT_LT(math::AngleDeg(q, math::Euler(0, 45, 0)), 1e-3f);
  Frames(2);
  EXPECT_EQ(q, math::Euler(0, 90, 0));  // lands exactly
}

TEST_F(Tweens, TransformHelpers) {
  SceneObject& parent = Make("parent");
  parent.GetTransform().SetPosition({10, 0, 0});
  Transform& moved = Make("moved", &parent).GetTransform();
  Transform& local = Make("local", &parent).GetTransform();
  Transform& scaled = Make("scaled").GetTransform();
  Transform& turned = Make("turned").GetTransform();
  Transform& turnedLocal = Make("turnedLocal", &parent).GetTransform();
  // Turning the parent after its children exist makes world and local axes differ, so a world
  // helper that wrote local values, or the reverse, would miss the positions below.
  parent.GetTransform().SetRotation(math::Euler(0, 90, 0));
  Move(moved, {10, 0, 4}, 1).SetEase(Ease::Linear);
  LocalMove(local, {0, 2, 0}, 1).SetEase(Ease::Linear);
  Scale(scaled, 3.0f, 1).SetEase(Ease::Linear);
  Rotate(turned, Vec3{0, 90, 0}, 1).SetEase(Ease::Linear);
  LocalRotate(turnedLocal, math::Euler(90, 0, 0), 1).SetEase(Ease::Linear);
  Frames(2);
  EXPECT_TRUE(math::Approximately(moved.Position(), {10, 0, 2}));
  EXPECT_TRUE(math::Approximately(local.LocalPosition(), {0, 1, 0}));
  EXPECT_TRUE(math::Approximately(scaled.LocalScale(), {2, 2, 2}));
  EXPECT_LT(math::AngleDeg(turned.Rotation(), math::Euler(0, 45, 0)), 1e-3f);
  EXPECT_LT(math::AngleDeg(turnedLocal.LocalRotation(), math::Euler(45, 0, 0)), 1e-3f);
}

TEST_F(Tweens, FromRelativeAndChangeEndValue) {
  value = 5;
  // From swaps the roles: the tween starts at 10 and ends at 5, the value it found, passing 7.5
  // halfway.
  ValueTo(10, 1).From();
  EXPECT_FLOAT_EQ(value, 10);  // jumps at once
  other = 5;
  // Relative makes the end 5 + 2 = 7, so the halfway value is 6.
  OtherTo(2, 1).SetRelative();
  Frames(2);
  EXPECT_FLOAT_EQ(value, 7.5f);
  EXPECT_FLOAT_EQ(other, 6);
  Frames(2);
  EXPECT_FLOAT_EQ(value, 5);
  EXPECT_FLOAT_EQ(other, 7);

  value = 0;
  Tween t = ValueTo(10, 1);
  Frames(2);
  // The value stands at 5, which becomes the new start, and halfway to 20 is 12.5. Keeping the old
  // start of 0 would give 10.
  t.ChangeEndValue(20.0f, true).Restart();  // from where it stands now
  Frames(2);
  EXPECT_FLOAT_EQ(value, 12.5f);

  // By now t has run, and it is a float tween: From is refused on it, and so is a Vec3 end value.
  EXPECT_THROW(t.From(), MisuseError);
  EXPECT_THROW(t.ChangeEndValue(Vec3{1, 1, 1}), MisuseError);
}

TEST_F(Tweens, StaleHandlesStayDeadWhenTheSlotIsReused) {
  Tween none;
  EXPECT_FALSE(none.IsActive());
  none.Kill();
  Tween old = ValueTo(1, 1);
  old.Kill();
  Frames(1);  // released at the end of the tween phase
  Tween fresh = OtherTo(1, 1);
  // Both handles must share a slot index for the checks below to mean anything; what keeps the old
  // one dead is then more than the index.
  EXPECT_EQ(fresh.Id().index, old.Id().index);
  EXPECT_FALSE(old.IsActive());
  // Calls through a dead handle are ignored. If they reached the slot, fresh would be paused, with
  // a delay of 3 and a duration of 4.
  old.SetDelay(3).SetLoops(4).Pause();
  old.Complete();
  EXPECT_TRUE(fresh.IsPlaying());
  EXPECT_FLOAT_EQ(fresh.Delay(), 0);
  EXPECT_FLOAT_EQ(fresh.Duration(), 1);
}

// ---------------------------------------------------------------------------
// Routines

TEST_F(Tweens, RoutineAwaitsCompletionOrKill) {
  Host& host = Make("host").AddComponent<Host>();
  Tween finishing = ValueTo(1, 0.5f);
  // Ten seconds long, so within this test it can end through Kill alone.
  Tween killed = OtherTo(1, 10);
  auto body = [&]() -> Routine {
    co_await WaitForTween(finishing);
    Mark("completed")();
    co_await WaitForTween(killed);
    Mark("killed")();
    co_await WaitForTween(Tween{});  // nothing to wait for
    Mark("dead")();
  };
  host.StartRoutine(body());
  Frames(3);
  EXPECT_THAT(trace, ElementsAre("completed@3"));  // ended in frame 2's tween phase
  killed.Kill();
  Frames(1);
  // Waiting on an empty handle doesn't suspend for a frame, so "dead" lands in frame 4 together
  // with "killed".
  EXPECT_THAT(trace, ElementsAre("completed@3", "killed@4", "dead@4"));
}

}  // namespace
}  // namespace platform::tween
