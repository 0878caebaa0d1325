/*
 * Plays sequences frame by frame and checks where steps land, when callbacks fire, and what ending
 * or misusing a sequence does. A timeline has to be complete before it first advances, since a
 * started sequence rejects new steps. Frames then moves it 0.25 s at a time, and the tests compare
 * the animated floats and the trace. Marks carry the frame number, so something due at 0.75 s
 * shows as @3 and anything run before the first frame as @0.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/testing/LogCapture.h"
#include "platform/tween/TweenFixture.h"

namespace platform::tween {
namespace {

using ::testing::ElementsAre;

// One float and one tween maker per letter let overlapping steps be told apart by value. The
// linear ease keeps expected values plain fractions of the step's time.
class Sequences : public TweenTest {
 protected:
  float a = 0, b = 0, c = 0;
  Tween A(float end, float duration) {
    return To([this] { return a; }, [this](float v) { a = v; }, end, duration).SetEase(Ease::Linear);
  }
  Tween B(float end, float duration) {
    return To([this] { return b; }, [this](float v) { b = v; }, end, duration).SetEase(Ease::Linear);
  }
  Tween C(float end, float duration) {
    return To([this] { return c; }, [this](float v) { c = v; }, end, duration).SetEase(Ease::Linear);
  }
};

TEST_F(Sequences, AppendJoinAndInsertPlaceTheSteps) {
  Sequence s = NewSequence();
  // The second A goes after the furthest end so far, 1 s, not after the joined B that ends at 0.5
  // s. So A runs 0 to 1 and 1 to 2, B 0 to 0.5 and C 1.5 to 2.
  s.Append(A(1, 1)).Join(B(1, 0.5f)).Append(A(2, 1)).Insert(1.5f, C(1, 0.5f));
  EXPECT_FLOAT_EQ(s.Duration(), 2);
  Frames(2);
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_FLOAT_EQ(b, 1);  // joined: ran beside the first step
  EXPECT_FLOAT_EQ(c, 0);
  Frames(5);
  EXPECT_FLOAT_EQ(a, 1.75f);  // the second step starts from where the first ended
  EXPECT_FLOAT_EQ(c, 0.5f);
  Frames(1);
  EXPECT_FLOAT_EQ(a, 2);
  EXPECT_FLOAT_EQ(c, 1);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, IntervalsAndCallbacksRunAtTheirTimesInTheOrderAdded) {
  Sequence s = NewSequence();
  // Before the prepends, first and zero sit at 0, mid at 0.5 and end at 1. PrependInterval moves
  // them all 0.25 later; pre then takes time 0 and moves nothing.
  s.AppendCallback(Mark("first"))
      .AppendInterval(0.5f)
      .AppendCallback(Mark("mid"))
      .Append(A(1, 0.5f))
      .AppendCallback(Mark("end"))
      .InsertCallback(0, Mark("zero"))
      .PrependInterval(0.25f)
      .PrependCallback(Mark("pre"))
      .OnComplete(Mark("complete"));
  EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
  Frames(2);
  EXPECT_FLOAT_EQ(a, 0);
  Frames(3);
  EXPECT_THAT(trace, ElementsAre("pre@1", "first@1", "zero@1", "mid@3", "end@5", "complete@5"));
  EXPECT_FLOAT_EQ(a, 1);
}

TEST_F(Sequences, NestedStepsPlayOnlyThroughTheirSequence) {
  Sequence inner = NewSequence();
  inner.AppendCallback(Mark("inner.start")).Append(A(1, 0.5f)).OnComplete(Mark("inner.complete"));
  Tween step = B(1, 0.5f);
  Sequence outer = NewSequence();
  // inner spans 0.25 to 0.75 and step 0.75 to 1.25, so frame 1 stops exactly on inner's start and
  // frame 3 on the border between the two.
  outer.AppendInterval(0.25f).Append(inner).Append(step).OnComplete(Mark("outer.complete"));
  EXPECT_FLOAT_EQ(outer.Duration(), 1.25f);
  Frames(1);
  EXPECT_FLOAT_EQ(a, 0);  // reached its place, not advanced on its own
  EXPECT_FLOAT_EQ(b, 0);
  Frames(2);
  EXPECT_FLOAT_EQ(a, 1);
  EXPECT_FLOAT_EQ(b, 0);
  EXPECT_TRUE(inner.IsComplete());
  EXPECT_TRUE(inner.IsActive());

  platform::testing::LogCapture log;
  step.Pause();
  inner.Kill();
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
  EXPECT_TRUE(inner.IsActive());

  Frames(2);
  EXPECT_FLOAT_EQ(b, 1);
  EXPECT_THAT(trace, ElementsAre("inner.start@1", "inner.complete@3", "outer.complete@5"));
  EXPECT_FALSE(inner.IsActive());
  EXPECT_FALSE(step.IsActive());
}

TEST_F(Sequences, StartValuesAreReadWhenTheSequenceReachesTheStep) {
  a = 50;
  Sequence s = NewSequence();
  s.AppendCallback([this] { a = 0; }).Append(A(10, 1));
  a = 80;  // moved again before the sequence plays
  // The callback at 0 runs before the step reads its start, so a goes from 0 to 10 and is 5
  // halfway. A start read at creation would give 30.
  Frames(2);
  EXPECT_FLOAT_EQ(a, 5);
}

TEST_F(Sequences, LoopsReplayTheWhole) {
  int restarts = 0, yoyos = 0;
  Sequence restart = NewSequence();
  restart.AppendCallback([&] { ++restarts; }).Append(A(1, 0.5f)).Append(B(1, 0.5f)).SetLoops(2);
  Sequence yoyo = NewSequence();
  yoyo.AppendCallback([&] { ++yoyos; }).Append(C(1, 1)).SetLoops(2, LoopType::Yoyo);
  Frames(5);  // 1.25 s: the second loop
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_FLOAT_EQ(b, 0);  // put back to its start for the new loop
  // Starting over passes the callback at time 0 again, while the yoyo has only come back to 0.75 s
  // and meets its callback at the very end.
  EXPECT_EQ(restarts, 2);
  EXPECT_FLOAT_EQ(c, 0.75f);  // playing back
  EXPECT_EQ(yoyos, 1);
  Frames(3);
  EXPECT_FLOAT_EQ(a, 1);
  EXPECT_FLOAT_EQ(b, 1);
  EXPECT_FLOAT_EQ(c, 0);
  EXPECT_EQ(restarts, 2);
  EXPECT_EQ(yoyos, 2);  // passed again on the way back
  EXPECT_FALSE(restart.IsActive());
  EXPECT_FALSE(yoyo.IsActive());
}

TEST_F(Sequences, EaseAppliesToTheWhole) {
  Sequence s = NewSequence();
  s.Append(A(1, 0.5f)).Append(B(1, 0.5f)).SetEase(Ease::InQuad);
  Frames(2);  // InQuad(0.5) = 0.25 of the sequence: half of the first step
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_FLOAT_EQ(b, 0);
}

TEST_F(Sequences, CompleteAtOnceRunsEveryStepBeforeReturning) {
  Sequence s = NewSequence();
  s.AppendCallback(Mark("open"))
      .Append(A(1, 1))
      .InsertCallback(0.5f, Mark("mid"))
      .AppendCallback(Mark("close"))
      .OnComplete(Mark("complete"))
      .OnKill(Mark("kill"));
  s.Complete();
  EXPECT_FLOAT_EQ(a, 1);
  EXPECT_THAT(trace, ElementsAre("open@0", "mid@0", "close@0", "complete@0", "kill@0"));
  EXPECT_FALSE(s.IsActive());

  trace.clear();
  Sequence quiet = NewSequence();
  quiet.AppendCallback(Mark("open")).Append(B(1, 1)).OnComplete(Mark("complete")).OnKill(Mark("kill"));
  // Passing false also silences callbacks placed on the timeline, not just OnComplete; the values
  // still jump to the end.
  quiet.Complete(false);
  EXPECT_FLOAT_EQ(b, 1);
  EXPECT_THAT(trace, ElementsAre("kill@0"));
}

TEST_F(Sequences, KillingASequenceKillsItsSteps) {
  Tween step = A(1, 1).OnKill(Mark("step.kill")).OnComplete(Mark("step.complete"));
  Sequence s = NewSequence();
  s.Append(step).OnKill(Mark("sequence.kill"));
  Frames(1);
  s.Kill();
  // Further frames show that the step does not carry on by itself: a keeps its value from frame 1
  // and step.complete is not traced.
  Frames(2);
  EXPECT_THAT(trace, ElementsAre("sequence.kill@1", "step.kill@1"));
  EXPECT_FALSE(step.IsActive());
  EXPECT_FLOAT_EQ(a, 0.25f);
}

TEST_F(Sequences, EmptyAndZeroLengthSequencesEndAtTheirFirstAdvance) {
  // The handle is dropped at once, yet the sequence still completes: a handle does not own its
  // tween.
  NewSequence().OnComplete(Mark("empty"));
  SceneObject& element = Make("element");
  Transform& t = element.GetTransform();
  Sequence scaleOut = NewSequence();  // a bouncy scale-out of no duration
  // All three steps sit at time 0, so the order of adding decides: scale to 1, scale to 0,
  // deactivate.
  scaleOut.AppendCallback([&] { t.SetLocalScale(Vec3(1)); })
      .Append(Scale(t, 0.0f, 0).SetEase(Ease::InBack, 1.7f))
      .AppendCallback([&] { element.SetActive(false); });
  Frames(1);
  EXPECT_THAT(trace, ElementsAre("empty@1"));
  EXPECT_EQ(t.LocalScale(), Vec3(0));
  EXPECT_FALSE(element.ActiveSelf());
}

TEST_F(Sequences, MisuseThrowsAndBadStepsAreLogged) {
  Tween step = A(1, 1);
  Sequence s = NewSequence();
  s.Append(step);
  EXPECT_THROW(NewSequence().Append(step), MisuseError);
  EXPECT_THROW(s.Append(s), MisuseError);
  Tween started = B(1, 1);
  // This frame starts both s and the free tween, so s can take no more steps and started can no
  // longer become one.
  Frames(1);
  EXPECT_THROW(s.Append(C(1, 1)), MisuseError);
  EXPECT_THROW(NewSequence().Append(started), MisuseError);

  platform::testing::LogCapture log;
  Tween dead = C(1, 1);
  dead.Kill();
  Sequence other = NewSequence();
  // The dead tween adds no time and the endless one counts as a single 1 s pass, hence two
  // warnings and a finite duration.
  other.Append(dead).Append(C(1, 1).SetLoops(-1));
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
  EXPECT_FLOAT_EQ(other.Duration(), 1);
}

}  // namespace
}  // namespace platform::tween
