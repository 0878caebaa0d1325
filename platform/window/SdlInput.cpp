/*
 * Turns SDL events into calls on the input system and hands window changes back to the host as a
 * return value. Handle picks the event apart, a converter brings its position into bottom-left
 * pixels, and Press, Move and Release keep a table of held pointers. A move or an up that has no
 * slot in that table is ignored, which filters out hovering. The host must call SetWindowSize
 * before the first event and after a size change, or positions come out wrong.
 */
#include "platform/window/SdlInput.h"

namespace platform::window {
namespace {

// Scancodes name key positions, not letters, so W, A, S and D stay in place on other layouts. An
// unlisted key returns false and leaves key untouched.
bool MapKey(SDL_Scancode code, Key& key) {
  switch (code) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: key = Key::Escape; return true;
    case SDL_SCANCODE_SPACE: key = Key::Space; return true;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: key = Key::Enter; return true;
    case SDL_SCANCODE_LEFT: key = Key::Left; return true;
    case SDL_SCANCODE_RIGHT: key = Key::Right; return true;
    case SDL_SCANCODE_UP: key = Key::Up; return true;
    case SDL_SCANCODE_DOWN: key = Key::Down; return true;
    case SDL_SCANCODE_W: key = Key::W; return true;
    case SDL_SCANCODE_A: key = Key::A; return true;
    case SDL_SCANCODE_S: key = Key::S; return true;
    case SDL_SCANCODE_D: key = Key::D; return true;
    case SDL_SCANCODE_1: key = Key::Digit1; return true;
    case SDL_SCANCODE_2: key = Key::Digit2; return true;
    case SDL_SCANCODE_H: key = Key::H; return true;
    case SDL_SCANCODE_0: key = Key::Digit0; return true;
    case SDL_SCANCODE_3: key = Key::Digit3; return true;
    case SDL_SCANCODE_4: key = Key::Digit4; return true;
    case SDL_SCANCODE_5: key = Key::Digit5; return true;
    case SDL_SCANCODE_6: key = Key::Digit6; return true;
    case SDL_SCANCODE_7: key = Key::Digit7; return true;
    case SDL_SCANCODE_8: key = Key::Digit8; return true;
    case SDL_SCANCODE_9: key = Key::Digit9; return true;
    case SDL_SCANCODE_BACKSPACE: key = Key::Backspace; return true;
    default: return false;
  }
}

}  // namespace

// Sizes of zero or less become 1, since FromWindow divides by the window size.
void SdlInput::SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
  _windowWidth = windowWidth > 0 ? windowWidth : 1;
  _windowHeight = windowHeight > 0 ? windowHeight : 1;
  _pixelWidth = pixelWidth > 0 ? pixelWidth : 1;
  _pixelHeight = pixelHeight > 0 ? pixelHeight : 1;
}

// Scales to pixels and flips y. For a 200 x 400 window of 400 x 800 pixels both scales are 2, so
// (0, 0) becomes (1, 799).
Vec2 SdlInput::FromWindow(int x, int y) const {
  // Pixel centres, so a click on the top-left pixel lands inside the screen.
  const float sx = static_cast<float>(_pixelWidth) / static_cast<float>(_windowWidth);
  const float sy = static_cast<float>(_pixelHeight) / static_cast<float>(_windowHeight);
  return {(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(_pixelHeight) - (static_cast<float>(y) + 0.5f) * sy};
}

// Touch coordinates run from 0 to 1 with y downwards: on 400 x 800 pixels, (0.25, 0) becomes (100,
// 800), the top edge.
Vec2 SdlInput::FromNormalised(float x, float y) const {
  return {x * static_cast<float>(_pixelWidth), (1.0f - y) * static_cast<float>(_pixelHeight)};
}

// The mouse has one slot at most, so its finger id is not compared.
SdlInput::Slot* SdlInput::Find(bool mouse, SDL_FingerID finger) {
  for (Slot& s : _slots)
    if (s.used && s.mouse == mouse && (mouse || s.finger == finger)) return &s;
  return nullptr;
}

// Takes the lowest free slot. When all are taken the press is dropped, and its later moves and up
// find no slot and are dropped too.
void SdlInput::Press(bool mouse, SDL_FingerID finger, Vec2 position) {
  if (Find(mouse, finger)) return;  // a second down without an up: keep the first
  for (size_t i = 0; i < _slots.size(); ++i) {
    Slot& s = _slots[i];
    if (s.used) continue;
    s = Slot{true, mouse, finger, position};
    _input->InjectPointer({static_cast<int>(i), PointerPhase::Down, position});
    return;
  }
}

void SdlInput::Move(bool mouse, SDL_FingerID finger, Vec2 position) {
  Slot* s = Find(mouse, finger);
  if (!s || s->position == position) return;
  s->position = position;
  _input->InjectPointer({static_cast<int>(s - _slots.data()), PointerPhase::Move, position});
}

void SdlInput::Release(bool mouse, SDL_FingerID finger, Vec2 position) {
  Slot* s = Find(mouse, finger);
  if (!s) return;
  // The last stretch is sent as a move before the up. This must come before used is cleared,
  // because Move looks the slot up again.
  if (s->position != position) Move(mouse, finger, position);
  s->used = false;
  _input->InjectPointer({static_cast<int>(s - _slots.data()), PointerPhase::Up, position});
}

// An up that SDL still sends later finds no slot, so the pointer is not ended twice.
void SdlInput::ReleaseAll() {
  for (size_t i = 0; i < _slots.size(); ++i) {
    if (!_slots[i].used) continue;
    _slots[i].used = false;
    _input->InjectPointer({static_cast<int>(i), PointerPhase::Up, _slots[i].position});
  }
}

int SdlInput::HeldPointers() const {
  int n = 0;
  for (const Slot& s : _slots) n += s.used ? 1 : 0;
  return n;
}

HostEvent SdlInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: return HostEvent::Quit;
    case SDL_MOUSEBUTTONDOWN:
      // Touches come as finger events; SDL's mouse copies of them are dropped.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        Press(true, 0, FromWindow(e.button.x, e.button.y));
      return HostEvent::None;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) Move(true, 0, FromWindow(e.motion.x, e.motion.y));
      return HostEvent::None;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        Release(true, 0, FromWindow(e.button.x, e.button.y));
      return HostEvent::None;
    case SDL_FINGERDOWN: Press(false, e.tfinger.fingerId, FromNormalised(e.tfinger.x, e.tfinger.y)); return HostEvent::None;
    case SDL_FINGERMOTION: Move(false, e.tfinger.fingerId, FromNormalised(e.tfinger.x, e.tfinger.y)); return HostEvent::None;
    case SDL_FINGERUP: Release(false, e.tfinger.fingerId, FromNormalised(e.tfinger.x, e.tfinger.y)); return HostEvent::None;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Key key;
      // key has a value only when MapKey succeeds, so that test comes first. Auto-repeat is
      // skipped: a held key is one press.
      if (e.key.repeat == 0 && MapKey(e.key.keysym.scancode, key)) _input->InjectKey(key, e.type == SDL_KEYDOWN);
      return HostEvent::None;
    }
    case SDL_TEXTINPUT: _input->InjectText(e.text.text); return HostEvent::None;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        // Only reported: the sizes kept here stay until the host calls SetWindowSize.
        case SDL_WINDOWEVENT_SIZE_CHANGED: return HostEvent::Resized;
        case SDL_WINDOWEVENT_FOCUS_GAINED: return HostEvent::FocusGained;
        case SDL_WINDOWEVENT_FOCUS_LOST: ReleaseAll(); return HostEvent::FocusLost;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: return HostEvent::Hidden;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: return HostEvent::Shown;
        case SDL_WINDOWEVENT_CLOSE: return HostEvent::Quit;
        default: return HostEvent::None;
      }
    default: return HostEvent::None;
  }
}

}  // namespace platform::window
