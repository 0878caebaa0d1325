/*
 * Checks that injected pointer, key and text input turns current in the next input phase, in order
 * and for one frame, and that handlers and value actions behave as promised. Input is injected
 * between calls to Step; handlers look at it from the input phase and a probe component from the
 * later update phase. The last test counts allocations over repeated frames.
 */
#include "platform/input/InputSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/testing/AllocationCounter.h"
#include "platform/testing/EngineFixture.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

// Runs a callback in its OnFrame, to look at input from the update phase.
class FrameProbe : public Component {
 public:
  std::function<void()> onFrame;

 protected:
  void OnFrame() override {
    if (onFrame) onFrame();
  }
};

class InputSystemTest : public testing::EngineTest {
 protected:
  // Fetching the module here creates it before the test body steps any frame.
  InputSystem& input = InputSystem::Of(engine);
};

PointerEvent Pointer(int id, PointerPhase phase, float x, float y) { return {id, phase, {x, y}}; }

// Gives for example "0down@10": pointer id, phase and the x position cut to a whole number; y is
// left out.
std::string Describe(const PointerEvent& e) {
  const char* phase = e.phase == PointerPhase::Down ? "down" : e.phase == PointerPhase::Move ? "move" : "up";
  return std::to_string(e.pointerId) + phase + "@" + std::to_string(static_cast<int>(e.position.x));
}

TEST_F(InputSystemTest, PointerEventsBecomeCurrentInTheNextInputPhaseInOrder) {
  testing::Journal seen;
  connections.push_back(input.AddInputHandler([&] {
    for (const PointerEvent& e : input.PointerEventsThisFrame()) seen.push_back("handler " + Describe(e));
  }));
  // The handler runs in the input phase and this probe in the update after it, so the "frame" line
  // follows the handler's lines.
  Make("probe").AddComponent<FrameProbe>().onFrame = [&] {
    seen.push_back("frame " + std::to_string(input.PointerEventsThisFrame().size()));
  };

  input.InjectPointer(Pointer(0, PointerPhase::Down, 10, 20));
  input.InjectPointer(Pointer(1, PointerPhase::Down, 50, 60));
  input.InjectPointer(Pointer(0, PointerPhase::Move, 15, 25));
  EXPECT_TRUE(input.PointerEventsThisFrame().empty());  // queued, not current
  EXPECT_FALSE(input.AnyPointerDown());
  Step();
  EXPECT_THAT(seen, ElementsAre("handler 0down@10", "handler 1down@50", "handler 0move@15", "frame 3"));
  EXPECT_TRUE(input.AnyPointerDown());
  // The move to (15, 25) came after the press at (10, 20), and the last event decides the
  // position.
  EXPECT_EQ(input.PointerPosition(0), Vec2(15, 25));
  EXPECT_EQ(input.PointerPosition(1), Vec2(50, 60));
  EXPECT_EQ(input.PointerPosition(7), Vec2(0));

  seen.clear();
  input.InjectPointer(Pointer(0, PointerPhase::Up, 16, 26));
  Step();
  EXPECT_TRUE(input.AnyPointerDown());  // pointer 1 is still held
  EXPECT_FALSE(input.IsPointerDown(0));
  input.InjectPointer(Pointer(1, PointerPhase::Up, 50, 60));
  // The first of these frames delivers the release; the second has no events, so the handler adds
  // no line and the probe writes "frame 0".
  Step(2);
  EXPECT_FALSE(input.AnyPointerDown());
  EXPECT_TRUE(input.PointerEventsThisFrame().empty());
  EXPECT_THAT(seen, ElementsAre("handler 0up@16", "frame 1", "handler 1up@50", "frame 1", "frame 0"));
}

TEST_F(InputSystemTest, EventsInjectedDuringTheInputPhaseWaitForTheNextFrame) {
  int frames = 0;
  std::vector<size_t> counts;
  connections.push_back(input.AddInputHandler([&] {
    counts.push_back(input.PointerEventsThisFrame().size());
    // Injected in frame 1 while the handlers run: that frame still counts 0 events, frame 2 counts
    // 1, and frame 3 is empty again.
    if (frames++ == 0) input.InjectPointer(Pointer(0, PointerPhase::Down, 1, 1));
  }));
  Step(3);
  EXPECT_THAT(counts, ElementsAre(0u, 1u, 0u));
}

TEST_F(InputSystemTest, KeysAreDownHeldAndUpPerFrame) {
  struct Seen {
    bool down, held, up;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  Make("probe").AddComponent<FrameProbe>().onFrame = [&] {
    seen.push_back({input.GetKeyDown(Key::Space), input.GetKey(Key::Space), input.GetKeyUp(Key::Space)});
  };
  input.InjectKey(Key::Space, true);
  Step();
  input.InjectKey(Key::Space, true);  // a repeat while held is not a new press
  Step();
  input.InjectKey(Key::Space, false);
  Step(2);
  input.InjectKey(Key::Space, true);  // tapped within one frame
  input.InjectKey(Key::Space, false);
  Step();
  // One entry per stepped frame: pressed, still held despite the repeat, released, idle, and the
  // tap, which is both down and up but not held.
  EXPECT_THAT(seen, ElementsAre(Seen{true, true, false}, Seen{false, true, false}, Seen{false, false, true},
                                Seen{false, false, false}, Seen{true, false, true}));
  EXPECT_FALSE(input.GetKey(Key::W));
  // 99 is beyond the last key and is refused on injection, before it can be queued.
  EXPECT_THROW(input.InjectKey(static_cast<Key>(99), true), MisuseError);
}

TEST_F(InputSystemTest, TypedTextArrivesWithTheNextInputPhaseAndLastsOneFrame) {
  input.InjectText("a");
  // One character of two bytes, appended to the same queue as the "a" before it.
  input.InjectText("\xc3\xa9");  // typing order kept, UTF-8 as given
  EXPECT_EQ(input.TextThisFrame(), "");
  Step();
  EXPECT_EQ(input.TextThisFrame(), "a\xc3\xa9");
  Step();
  EXPECT_EQ(input.TextThisFrame(), "");
}

TEST_F(InputSystemTest, HandlersRunInOrderOfAdditionAndCanBeRemovedAtAnyTime) {
  testing::Journal calls;
  // Declared ahead of the first handler, which captures both by reference and uses them when the
  // first frame runs.
  Connection second;
  Connection added;
  Connection first = input.AddInputHandler([&] {
    calls.push_back("first");
    // True on the very first call, since the handler has just added its own line; in the second
    // frame the journal is longer and the branch is skipped.
    if (calls.size() == 1) {
      second.Dispose();  // later in this very pass: not called
      added = input.AddInputHandler([&] { calls.push_back("added"); });
    }
  });
  second = input.AddInputHandler([&] { calls.push_back("second"); });
  Connection third = input.AddInputHandler([&] { calls.push_back("third"); });
  Step();
  EXPECT_THAT(calls, ElementsAre("first", "third"));
  Step();
  // The handler added in the first frame joins from the second on, after those added earlier.
  EXPECT_THAT(calls, ElementsAre("first", "third", "first", "third", "added"));
  added.Dispose();
  added.Dispose();  // twice: ignored
  // With the journal emptied, the first handler sees size 1 again: it disposes second once more
  // and adds a new handler, which is not due until a later frame. That is why two lines are
  // expected and not three.
  calls.clear();
  Step();
  EXPECT_THAT(calls, ElementsAre("first", "third"));
}

TEST_F(InputSystemTest, MoveActionIsWrittenReadAndDisabled) {
  InputAction& move = input.Action("Move");
  // Asking again by name yields the same object, not a second action.
  EXPECT_EQ(&input.Action("Move"), &move);
  EXPECT_EQ(move.Name(), "Move");
  EXPECT_EQ(move.ReadValue(), Vec2(0));
  move.WriteValue({0.6f, -0.8f});
  // Frames do not reset action values; the input phase leaves them alone.
  Step(3);  // held until written again
  EXPECT_EQ(move.ReadValue(), Vec2(0.6f, -0.8f));
  // Disabling masks the value on reading but keeps it, so enabling brings it back without a new
  // write.
  move.enabled = false;
  EXPECT_EQ(move.ReadValue(), Vec2(0));
  move.enabled = true;
  EXPECT_EQ(move.ReadValue(), Vec2(0.6f, -0.8f));
  // Looking up an unknown name does not create the action.
  EXPECT_EQ(input.FindAction("Jump"), nullptr);
}

TEST_F(InputSystemTest, ControlPathWritesReachEveryBoundAction) {
  InputAction& move = input.Action("Move");
  InputAction& look = input.Action("Look");
  InputAction& other = input.Action("Other");
  move.AddBinding("<Gamepad>/leftStick");
  move.AddBinding("<Gamepad>/leftStick");  // once is enough
  look.AddBinding("<Gamepad>/leftStick");
  other.AddBinding("<Gamepad>/rightStick");
  EXPECT_EQ(move.Bindings().size(), 1u);

  InputAction::WriteControl(engine, "<Gamepad>/leftStick", {1, 0});
  EXPECT_EQ(move.ReadValue(), Vec2(1, 0));
  EXPECT_EQ(look.ReadValue(), Vec2(1, 0));
  EXPECT_EQ(other.ReadValue(), Vec2(0));
  EXPECT_TRUE(other.IsBoundTo("<Gamepad>/rightStick"));
  // Removing the binding does not reset the value: look keeps (1, 0) from the first write while
  // move follows the second.
  look.RemoveBinding("<Gamepad>/leftStick");
  InputAction::WriteControl(engine, "<Gamepad>/leftStick", {0, 1});
  EXPECT_EQ(move.ReadValue(), Vec2(0, 1));
  EXPECT_EQ(look.ReadValue(), Vec2(1, 0));
}

TEST_F(InputSystemTest, SteadyFramesOfPointerEventsAllocateNothing) {
  size_t handled = 0;
  connections.push_back(input.AddInputHandler([&] { handled += input.PointerEventsThisFrame().size(); }));
  auto frame = [&](int i) {
    input.InjectPointer(Pointer(0, PointerPhase::Down, 1, 1));
    input.InjectPointer(Pointer(0, PointerPhase::Move, static_cast<float>(i), 1));
    input.InjectPointer(Pointer(0, PointerPhase::Up, 2, 2));
    // Alternates press and release from frame to frame, so both key transitions are part of the
    // measurement.
    input.InjectKey(Key::Left, i % 2 == 0);
    input.InjectText("ab");
    input.Action("Move").WriteValue({0, 1});
    Step();
  };
  // Warm-up: the queued and current buffers swap roles each frame, so several frames are needed
  // before both have grown to their working size.
  for (int i = 0; i < 3; ++i) frame(i);
  // Counting begins after the warm-up, so the first growth of the buffers and the creation of
  // "Move" are left out.
  testing::AllocationCounter counter;
  for (int i = 0; i < 10; ++i) frame(i);
  EXPECT_EQ(counter.Count(), 0u);
  // Three pointer events in each of 13 frames, the 3 warm-up frames included.
  EXPECT_EQ(handled, 39u);
}

}  // namespace
}  // namespace platform
