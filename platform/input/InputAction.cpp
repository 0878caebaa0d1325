/*
 * Keeps an action's control paths as a list without duplicates, and passes a value written to a
 * path on to the bound actions of the engine's input system.
 */
#include "platform/input/InputAction.h"

#include <algorithm>

#include "platform/input/InputSystem.h"

namespace platform {

void InputAction::AddBinding(const std::string& controlPath) {
  if (!IsBoundTo(controlPath)) _bindings.push_back(controlPath);
}

void InputAction::RemoveBinding(std::string_view controlPath) {
  std::erase_if(_bindings, [&](const std::string& b) { return b == controlPath; });
}

bool InputAction::IsBoundTo(std::string_view controlPath) const {
  return std::find(_bindings.begin(), _bindings.end(), controlPath) != _bindings.end();
}

// Disabled actions are written too; the value shows once they are enabled.
void InputAction::WriteControl(Engine& engine, const std::string& controlPath, const Vec2& value) {
  InputSystem::Of(engine).ForEachAction([&](InputAction& action) {
    if (action.IsBoundTo(controlPath)) action.WriteValue(value);
  });
}

}  // namespace platform
