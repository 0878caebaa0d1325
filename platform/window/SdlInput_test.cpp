/*
 * Feeds hand-made SDL events to SdlInput and checks what the engine's input system reports. The
 * fixture's window has twice as many pixels as window units each way, so a position that missed
 * the scaling shows up as a wrong number. Pointer, key and text tests send events through Handle,
 * step the engine and then read that frame's input; host events are checked by Handle's return
 * value.
 */
#include "platform/window/SdlInput.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/testing/EngineFixture.h"

namespace platform::window {
namespace {

// SDL events built by hand (no display needed), fed through the input phase of a frame.
class SdlInputTest : public testing::EngineTest {
 protected:
  SdlInputTest() { sdl.SetWindowSize(200, 400, 400, 800); }  // a 2x high-DPI window

  // SDL_Event is a union, so a motion event must be filled through motion and a button event
  // through button. which stays 0, so the event does not count as a touch copy.
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x, e.motion.y = y;
    } else {
      e.button.x = x, e.button.y = y, e.button.button = button;
    }
    return e;
  }
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
  }
  static SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
  }
  // Steps first, so that what was handled since the last step is in the list.
  const std::vector<PointerEvent>& Events() {
    Step();
    return input.PointerEventsThisFrame();
  }

  InputSystem& input = InputSystem::Of(engine);
  // Declared after input, because members are initialised in order and this one takes input.
  SdlInput sdl{input};
};

// The up comes where the last move ended, so Release adds no further move and three events remain.
// Window point (50, 100) gives 50.5 * 2 = 101 and 800 - 100.5 * 2 = 599.
TEST_F(SdlInputTest, MouseDragBecomesDownMoveUpInPixelsFromTheBottom) {
  sdl.Handle(Mouse(SDL_MOUSEMOTION, 10, 10));  // hover: not a pointer
  sdl.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 0, 0));
  sdl.Handle(Mouse(SDL_MOUSEMOTION, 50, 100));
  sdl.Handle(Mouse(SDL_MOUSEBUTTONUP, 50, 100));
  sdl.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT));  // ignored
  const auto& events = Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].phase, PointerPhase::Down);
  EXPECT_EQ(events[0].position, Vec2(1, 799));
  EXPECT_EQ(events[1].phase, PointerPhase::Move);
  EXPECT_EQ(events[1].position, Vec2(101, 599));
  EXPECT_EQ(events[2].phase, PointerPhase::Up);
  for (const auto& e : events) EXPECT_EQ(e.pointerId, 0);
}

// Finger 77 takes id 0 and 99 takes id 1. Once 77 lifts, 55 gets id 0, which leaves 99 and 55
// held.
TEST_F(SdlInputTest, TouchesGetTheLowestFreeIdsAndSdlMouseCopiesAreDropped) {
  sdl.Handle(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
  sdl.Handle(Finger(SDL_FINGERDOWN, 99, 0.25f, 0.0f));
  SDL_Event copy = Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
  copy.button.which = SDL_TOUCH_MOUSEID;
  sdl.Handle(copy);
  sdl.Handle(Finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
  sdl.Handle(Finger(SDL_FINGERDOWN, 55, 1.0f, 1.0f));
  const auto& events = Events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].pointerId, 0);
  EXPECT_EQ(events[0].position, Vec2(200, 400));
  EXPECT_EQ(events[1].pointerId, 1);
  EXPECT_EQ(events[1].position, Vec2(100, 800));
  EXPECT_EQ(events[2].phase, PointerPhase::Up);
  EXPECT_EQ(events[3].pointerId, 0) << "a freed id is taken again";
  EXPECT_EQ(sdl.HeldPointers(), 2);
}

// No finger-up is sent here; the second event is the one ReleaseAll injects.
TEST_F(SdlInputTest, LosingFocusEndsHeldPointers) {
  sdl.Handle(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  EXPECT_EQ(sdl.Handle(focus), HostEvent::FocusLost);
  const auto& events = Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].phase, PointerPhase::Up);
  EXPECT_FALSE(input.AnyPointerDown());
}

TEST_F(SdlInputTest, EscapeAndBackAreTheBackKeyAndRepeatsAreNotPresses) {
  sdl.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
  Step();
  EXPECT_TRUE(input.GetKeyDown(Key::Escape));
  // Handle drops the repeat, so the key is still held in this frame but not newly pressed.
  sdl.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, 1));
  Step();
  EXPECT_FALSE(input.GetKeyDown(Key::Escape));
  EXPECT_TRUE(input.GetKey(Key::Escape));
  // Both codes map to Key::Escape, so the first is let go before the second goes down.
  sdl.Handle(KeyEvent(SDL_KEYUP, SDL_SCANCODE_ESCAPE));
  sdl.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK));
  Step();
  EXPECT_TRUE(input.GetKeyDown(Key::Escape));
}

TEST_F(SdlInputTest, DigitRowBackspaceAndTypedTextReachTheInput) {
  sdl.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_0));
  sdl.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_9));
  sdl.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE));
  sdl.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_1));  // the keypad is not the digit row
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The text is a fixed array inside the event, so the copy is bounded by its size.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "-4");
  sdl.Handle(text);
  Step();
  EXPECT_TRUE(input.GetKeyDown(Key::Digit0));
  EXPECT_TRUE(input.GetKeyDown(Key::Digit9));
  EXPECT_TRUE(input.GetKeyDown(Key::Backspace));
  EXPECT_FALSE(input.GetKeyDown(Key::Digit1));
  EXPECT_EQ(input.TextThisFrame(), "-4");
}

TEST_F(SdlInputTest, WindowEventsReachTheHost) {
  const std::pair<Uint8, HostEvent> cases[] = {
      {SDL_WINDOWEVENT_SIZE_CHANGED, HostEvent::Resized}, {SDL_WINDOWEVENT_FOCUS_GAINED, HostEvent::FocusGained},
      {SDL_WINDOWEVENT_MINIMIZED, HostEvent::Hidden},      {SDL_WINDOWEVENT_RESTORED, HostEvent::Shown},
      {SDL_WINDOWEVENT_CLOSE, HostEvent::Quit},
  };
  for (auto [event, expected] : cases) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    // Cast to int because a Uint8 would be printed as a character.
    EXPECT_EQ(sdl.Handle(e), expected) << int(event);
  }
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(sdl.Handle(quit), HostEvent::Quit);
}

}  // namespace
}  // namespace platform::window
