/*
 * Gathers injected pointer events, keys and text in queues and makes them current once per frame
 * in OnInput, which then calls the handlers. Queries read the current side alone, so input
 * injected between frames or by a handler stays unseen until the next OnInput. Named value actions
 * are created on request and owned here.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>

#include "platform/core/Errors.h"

namespace platform {

InputSystem::InputSystem(Engine& engine) : _engine(&engine) {}

InputSystem& InputSystem::Of(Engine& engine) { return engine.Module<InputSystem>(); }

void InputSystem::InjectPointer(const PointerEvent& e) { _queued.push_back(e); }

// The range check belongs here because OnInput uses the key as an array index; with 23 keys, 0 to
// 22 pass.
void InputSystem::InjectKey(Key key, bool down) {
  const int k = static_cast<int>(key);
  if (k < 0 || k >= KEY_COUNT) throw MisuseError("InjectKey: not a key");
  _queuedKeys.emplace_back(key, down);
}

void InputSystem::InjectText(std::string_view utf8) { _queuedText.append(utf8); }

bool InputSystem::GetKeyDown(Key k) const { return _down[static_cast<int>(k)]; }
bool InputSystem::GetKey(Key k) const { return _held[static_cast<int>(k)]; }
bool InputSystem::GetKeyUp(Key k) const { return _up[static_cast<int>(k)]; }

// Finds or adds the pointer's state. Adding may move the vector's elements, so a returned
// reference must not be kept across another call. Entries are not removed on release, which is why
// the last position stays readable.
InputSystem::PointerState& InputSystem::Pointer(int id) {
  for (PointerState& p : _pointers)
    if (p.id == id) return p;
  _pointers.push_back({id, false, Vec2{0}});
  return _pointers.back();
}

const InputSystem::PointerState* InputSystem::FindPointer(int id) const {
  for (const PointerState& p : _pointers)
    if (p.id == id) return &p;
  return nullptr;
}

bool InputSystem::AnyPointerDown() const {
  return std::any_of(_pointers.begin(), _pointers.end(), [](const PointerState& p) { return p.down; });
}

bool InputSystem::IsPointerDown(int pointerId) const {
  const PointerState* p = FindPointer(pointerId);
  return p && p->down;
}

Vec2 InputSystem::PointerPosition(int pointerId) const {
  const PointerState* p = FindPointer(pointerId);
  return p ? p->position : Vec2{0};
}

Connection InputSystem::AddInputHandler(std::function<void()> handler) {
  if (!handler) throw MisuseError("AddInputHandler: empty handler");
  return _handlers.Add(std::move(handler));
}

// The action lives behind a unique_ptr, so the reference stays valid as more actions are added.
InputAction& InputSystem::Action(const std::string& name) {
  auto it = _actions.find(name);
  if (it == _actions.end()) it = _actions.emplace(name, std::make_unique<InputAction>(name)).first;
  return *it->second;
}

// Unlike Action, creates nothing and returns null for an unknown name.
InputAction* InputSystem::FindAction(std::string_view name) const {
  auto it = _actions.find(name);
  return it == _actions.end() ? nullptr : it->second.get();
}

void InputSystem::OnInput() {
  // Swapping keeps both buffers' capacity, so steady frames allocate nothing.
  _current.clear();
  _current.swap(_queued);
  for (const PointerEvent& e : _current) {
    PointerState& p = Pointer(e.pointerId);
    p.position = e.position;
    if (e.phase == PointerPhase::Down) p.down = true;
    else if (e.phase == PointerPhase::Up) p.down = false;
  }

  // Pressed and released flags last one frame; _held carries over.
  std::fill(std::begin(_down), std::end(_down), false);
  std::fill(std::begin(_up), std::end(_up), false);
  // Flags change only when the key's held state does, so a repeated press is ignored. Down then up
  // in one frame sets both flags and leaves the key not held.
  for (const auto& [key, down] : _queuedKeys) {
    const int k = static_cast<int>(key);
    if (down && !_held[k]) {
      _held[k] = true;
      _down[k] = true;
    } else if (!down && _held[k]) {
      _held[k] = false;
      _up[k] = true;
    }
  }
  _queuedKeys.clear();
  _text.clear();
  _text.swap(_queuedText);

  // Runs last, with the queues already emptied, so handlers see the complete frame and what they
  // inject waits for the next one.
  _handlers.Invoke();
}

}  // namespace platform
