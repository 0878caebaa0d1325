#pragma once
// SDL events into the engine: mouse (left button) and touches become pointer events
// (down, move while held, up) in screen pixels with the origin bottom-left; keys become
// InputSystem keys, Escape and the Android back key both as Key::Escape. Window events
// come back to the host as a HostEvent.
#include <SDL.h>

#include <array>

#include "platform/core/Math.h"
#include "platform/input/InputSystem.h"

namespace platform::window {

enum class HostEvent { None, Quit, Resized, FocusGained, FocusLost, Hidden, Shown };

class SdlInput {
 public:
  static constexpr int MAX_POINTERS = 10;

  explicit SdlInput(InputSystem& input) : _input(&input) {}

  // Window size in window coordinates (what mouse events report) and in pixels.
  void SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
  HostEvent Handle(const SDL_Event& e);
  // Ends every held pointer where it was (focus lost mid-drag).
  void ReleaseAll();
  int HeldPointers() const;

 private:
  struct Slot {
    bool used = false;
    bool mouse = false;
    SDL_FingerID finger = 0;
    Vec2 position{0};
  };
  Slot* Find(bool mouse, SDL_FingerID finger);
  void Press(bool mouse, SDL_FingerID finger, Vec2 position);
  void Move(bool mouse, SDL_FingerID finger, Vec2 position);
  void Release(bool mouse, SDL_FingerID finger, Vec2 position);
  Vec2 FromWindow(int x, int y) const;
  Vec2 FromNormalised(float x, float y) const;

  InputSystem* _input;
  // The slot index is the pointer id: the first finger (or the mouse) is 0, as on a phone.
  std::array<Slot, MAX_POINTERS> _slots{};
  int _windowWidth = 1, _windowHeight = 1, _pixelWidth = 1, _pixelHeight = 1;
};

}  // namespace platform::window
