#pragma once
// The input module of an engine (engine.Module<InputSystem>() or InputSystem::Of):
// pointer and key events are injected by the host or by tests, queued, and made
// current in the next input phase of the frame; the input handlers (the UI's event
// system, for one) run right after, in order of addition. Also owns the value actions.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/ListenerList.h"
#include "platform/core/Math.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputAction.h"

namespace platform {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
  int pointerId = 0;
  PointerPhase phase = PointerPhase::Down;
  Vec2 position{0};  // screen pixels, origin bottom-left
};

// DigitN: the main row's digit keys (not the keypad's).
enum class Key {
  Escape, Space, Enter, Left, Right, Up, Down, W, A, S, D, Digit1, Digit2, H,
  Digit0, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Backspace
};
inline constexpr int KEY_COUNT = static_cast<int>(Key::Backspace) + 1;

class InputSystem : public IEngineModule {
 public:
  int PhaseOrder() const override { return ModuleOrder::INPUT; }
  explicit InputSystem(Engine& engine);
  static InputSystem& Of(Engine& engine);

  // Queued; delivered in the next input phase. Events injected during the input
  // phase (by a handler) wait for the following frame.
  void InjectPointer(const PointerEvent& e);
  void InjectKey(Key key, bool down);
  // Typed text (UTF-8), as the host's text input delivers it; queued like the keys.
  void InjectText(std::string_view utf8);

  // This frame's pointer events, in the order they were injected.
  const std::vector<PointerEvent>& PointerEventsThisFrame() const { return _current; }
  // Pressed, held, released this frame. A press and release within one frame shows as
  // both down and up, and not held.
  bool GetKeyDown(Key k) const;
  bool GetKey(Key k) const;
  bool GetKeyUp(Key k) const;
  // The text typed since the last frame, in typing order.
  const std::string& TextThisFrame() const { return _text; }
  bool AnyPointerDown() const;  // a pointer is held
  bool IsPointerDown(int pointerId) const;
  // Last known position of the pointer; (0, 0) for one never seen.
  Vec2 PointerPosition(int pointerId = 0) const;

  // Called in the input phase after this frame's events were made current, in order of
  // addition. Removal (also from inside a handler) takes effect at once; a handler
  // added from inside a handler is first called in the next frame.
  Connection AddInputHandler(std::function<void()> handler);

  // Created on first use; "Move" is the game's.
  InputAction& Action(const std::string& name);
  InputAction* FindAction(std::string_view name) const;
  template <class Fn>
  void ForEachAction(Fn&& fn) const {
    for (auto& [name, action] : _actions) fn(*action);
  }

  void OnInput() override;

 private:
  struct PointerState {
    int id = 0;
    bool down = false;
    Vec2 position{0};
  };
  PointerState& Pointer(int id);
  const PointerState* FindPointer(int id) const;

  Engine* _engine;
  std::vector<PointerEvent> _queued;
  std::vector<PointerEvent> _current;
  std::vector<std::pair<Key, bool>> _queuedKeys;
  std::string _queuedText;
  std::string _text;
  bool _held[KEY_COUNT] = {};
  bool _down[KEY_COUNT] = {};
  bool _up[KEY_COUNT] = {};
  std::vector<PointerState> _pointers;
  ListenerList<> _handlers;
  std::map<std::string, std::unique_ptr<InputAction>, std::less<>> _actions;
};

}  // namespace platform
