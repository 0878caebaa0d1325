/*
 * Drives the recogniser with injected pointer events, frame by frame, and checks which gestures
 * come out and in what order. The fixture listens to all eight gesture events, writes each one as
 * a line of the journal and keeps the latest gesture, so a test can compare the whole sequence or
 * look into the last one. The steady test stands apart with two plain listeners, because the
 * journal's strings would allocate while it counts allocations.
 */
#include "platform/input/TouchGestures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/testing/AllocationCounter.h"
#include "platform/testing/EngineFixture.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

// Journals every gesture as "name(finger,touches)" with the pinch delta where there is one.
class TouchGesturesTest : public testing::EngineTest {
 protected:
  TouchGesturesTest() {
    Screen::Set(1080, 1920, GestureSettings::REFERENCE_DPI);  // thresholds as written
    auto record = [this](GestureEvent& event, const char* name) {
      connections.push_back(event.AddListener([this, name](const Gesture& g) {
        std::string line = std::string(name) + "(" + std::to_string(g.fingerIndex) + "," + std::to_string(g.touchCount) + ")";
        // Swipes, taps and pinchEnd carry no deltaPinch and so get no suffix; a change of 20 gives
        // ":20".
        if (g.deltaPinch != 0) line += ":" + std::to_string(static_cast<int>(std::lround(g.deltaPinch)));
        journal.push_back(line);
        last = g;
      }));
    };
    record(gestures.onSwipeStart, "swipeStart");
    record(gestures.onSwipe, "swipe");
    record(gestures.onSwipeEnd, "swipeEnd");
    record(gestures.onPinchIn, "pinchIn");
    record(gestures.onPinchOut, "pinchOut");
    record(gestures.onPinch, "pinch");
    record(gestures.onPinchEnd, "pinchEnd");
    record(gestures.onSimpleTap, "tap");
  }
  // The screen settings are static and outlive the fixture, so they are put back for the next
  // test.
  ~TouchGesturesTest() override { Screen::ResetToDefaults(); }

  void Pointer(int id, PointerPhase phase, float x, float y) { input.InjectPointer({id, phase, {x, y}}); }
  void Frame() { Step(); }

  InputSystem& input = InputSystem::Of(engine);
  TouchGestures& gestures = TouchGestures::Of(engine);
  Gesture last;
};

TEST_F(TouchGesturesTest, OneFingerSwipesOnlyPastTheThreshold) {
  Pointer(0, PointerPhase::Down, 100, 100);
  Frame();
  Pointer(0, PointerPhase::Move, 105, 100);  // within 10 px: nothing yet
  Frame();
  EXPECT_TRUE(journal.empty());
  // 12 pixels from the down point passes the threshold of 10.
  Pointer(0, PointerPhase::Move, 112, 100);
  Frame();
  EXPECT_EQ(last.startPosition, Vec2(100, 100));
  EXPECT_EQ(last.position, Vec2(112, 100));
  Pointer(0, PointerPhase::Move, 130, 90);
  Frame();
  // Counted from the position swipeStart reported: 130 - 112 and 90 - 100.
  EXPECT_EQ(last.deltaPosition, Vec2(18, -10));
  Pointer(0, PointerPhase::Up, 130, 90);
  Frame();
  EXPECT_THAT(journal, ElementsAre("swipeStart(0,1)", "swipe(0,1)", "swipeEnd(0,0)"));
}

TEST_F(TouchGesturesTest, TapsAreShortStillTouchesOfOneFinger) {
  struct Case {
    const char* name;
    float moveTo;
    int framesHeld;
    bool tap;
  };
  // The first case moves 4 pixels, under the threshold, and still taps. The last does not move at
  // all, so only tapMaxSeconds can rule it out.
  const Case cases[] = {
      {"quick and still", 104, 5, true},
      {"moved past the threshold", 140, 5, false},
      {"held too long", 100, 30, false},
  };
  for (const Case& c : cases) {
    journal.clear();
    Pointer(3, PointerPhase::Down, 100, 100);
    Frame();
    Pointer(3, PointerPhase::Move, c.moveTo, 100);
    Step(c.framesHeld);
    Pointer(3, PointerPhase::Up, c.moveTo, 100);
    Frame();
    // The moved case ends its journal with swipeEnd and the long hold leaves it empty.
    const bool tapped = !journal.empty() && journal.back() == "tap(3,0)";
    EXPECT_EQ(tapped, c.tap) << c.name;
  }

  // A second finger meanwhile: neither finger taps.
  journal.clear();
  Pointer(0, PointerPhase::Down, 100, 100);
  Pointer(1, PointerPhase::Down, 300, 100);
  Frame();
  // The pair never passed the pinch threshold, so no pinchEnd comes. Finger 0 is then alone again,
  // but its tapCandidate stays cleared.
  Pointer(1, PointerPhase::Up, 300, 100);
  Pointer(0, PointerPhase::Up, 100, 100);
  Frame();
  EXPECT_TRUE(journal.empty());
}

TEST_F(TouchGesturesTest, TwoFingersPinchAndEndTheSwipe) {
  Pointer(0, PointerPhase::Down, 100, 100);
  Frame();
  Pointer(0, PointerPhase::Move, 150, 100);  // swiping
  Frame();
  // This also ends finger 0's swipe, with both fingers already counted.
  Pointer(1, PointerPhase::Down, 450, 100);  // 300 apart
  Frame();
  Pointer(1, PointerPhase::Move, 453, 100);  // under the pinch threshold
  Frame();
  // Measured against 300 and not 303, because the silent move did not advance the last reported
  // distance.
  Pointer(1, PointerPhase::Move, 470, 100);  // 320: opening by 20
  Frame();
  Pointer(0, PointerPhase::Move, 180, 100);  // 290: closing by 30
  Frame();
  // Ends the pinch and moves finger 0's start to 180.
  Pointer(1, PointerPhase::Up, 470, 100);
  Frame();
  // The finger left swipes again from where it is now.
  Pointer(0, PointerPhase::Move, 195, 100);
  Frame();
  // The swipe starts 15 pixels on from 180; the original down point at 100 no longer counts.
  EXPECT_EQ(last.startPosition, Vec2(180, 100));
  EXPECT_THAT(journal, ElementsAre("swipeStart(0,1)", "swipeEnd(0,2)", "pinchOut(1,2):20", "pinch(1,2):20",
                                   "pinchIn(0,2):30", "pinch(0,2):30", "pinchEnd(1,1)", "swipeStart(0,1)"));
  EXPECT_EQ(gestures.TouchCount(), 1);
}

TEST_F(TouchGesturesTest, ThresholdsScaleWithTheScreensDpi) {
  Screen::Set(1080, 1920, GestureSettings::REFERENCE_DPI * 2);
  EXPECT_FLOAT_EQ(gestures.SwipeThresholdPixels(), 2 * gestures.settings.swipeThresholdPixels);
  Pointer(0, PointerPhase::Down, 0, 0);
  // Down and move arrive in one frame and are handled in the order injected.
  Pointer(0, PointerPhase::Move, 15, 0);  // past 10, not past 20
  Frame();
  EXPECT_TRUE(journal.empty());
}

TEST_F(TouchGesturesTest, ListenersRemovedWhileRunningAreSkipped) {
  int calls = 0;
  Connection second;
  // Ends the second connection while onSwipe is still calling its listeners, so the second must be
  // skipped within that same event.
  Connection first = gestures.onSwipe.AddListener([&](const Gesture&) {
    ++calls;
    second.Dispose();
  });
  second = gestures.onSwipe.AddListener([&](const Gesture&) { ADD_FAILURE() << "removed before its turn"; });
  Pointer(0, PointerPhase::Down, 0, 0);
  // This move only raises onSwipeStart; the move to 60 raises the one onSwipe counted below.
  Pointer(0, PointerPhase::Move, 50, 0);
  Frame();
  Pointer(0, PointerPhase::Move, 60, 0);
  Frame();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(gestures.onSwipe.ListenerCount(), 2u);  // the journal's and the first
}

class TouchGesturesSteadyTest : public testing::EngineTest {};

TEST_F(TouchGesturesSteadyTest, SwipingAndPinchingAllocateNothing) {
  InputSystem& input = InputSystem::Of(engine);
  TouchGestures& gestures = TouchGestures::Of(engine);
  float moved = 0;
  Connection swipe = gestures.onSwipe.AddListener([&](const Gesture& g) { moved += g.deltaPosition.x; });
  Connection pinch = gestures.onPinch.AddListener([&](const Gesture& g) { moved += g.deltaPinch; });
  input.InjectPointer({0, PointerPhase::Down, {0, 0}});
  input.InjectPointer({0, PointerPhase::Move, {50, 0}});
  engine.Frame(DT);
  // A first swipe before the counter starts, so that only repeated swipes are measured.
  input.InjectPointer({0, PointerPhase::Move, {60, 0}});
  engine.Frame(DT);
  testing::AllocationCounter counter;
  for (int i = 0; i < 10; ++i) {
    input.InjectPointer({0, PointerPhase::Move, {70.0f + static_cast<float>(i), 0}});
    engine.Frame(DT);
  }
  EXPECT_EQ(counter.Count(), 0u);
  // 10 from the move to 60, 10 from the move to 70, then nine moves of 1 make 29.
  EXPECT_FLOAT_EQ(moved, 79 - 50);  // every swipe after the start, summed
  // The second finger's down and first move also stay outside the counted part.
  input.InjectPointer({1, PointerPhase::Down, {500, 0}});
  input.InjectPointer({1, PointerPhase::Move, {520, 0}});
  engine.Frame(DT);
  testing::AllocationCounter pinching;
  for (int i = 0; i < 10; ++i) {
    // Finger 0 rests, so each of these moves changes the pair's distance and keeps the pinch
    // going.
    input.InjectPointer({1, PointerPhase::Move, {530.0f + static_cast<float>(i), 0}});
    engine.Frame(DT);
  }
  EXPECT_EQ(pinching.Count(), 0u);
}

}  // namespace
}  // namespace platform
