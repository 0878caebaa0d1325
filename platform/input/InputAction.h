#pragma once
// A two-dimensional value action ("Move"): on-screen controls and scripts write it
// through its control paths or directly, gameplay reads it. The value is held until
// written again.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Engine;

class InputAction {
 public:
  explicit InputAction(std::string name) : _name(std::move(name)) {}
  InputAction(const InputAction&) = delete;
  InputAction& operator=(const InputAction&) = delete;

  const std::string& Name() const { return _name; }
  Vec2 ReadValue() const { return enabled ? _value : Vec2{0}; }
  void WriteValue(const Vec2& v) { _value = v; }
  bool enabled = true;  // disabled actions read zero

  // Bindings by control path ("<Gamepad>/leftStick"); an on-screen stick writes through
  // its path.
  void AddBinding(const std::string& controlPath);
  void RemoveBinding(std::string_view controlPath);
  bool IsBoundTo(std::string_view controlPath) const;
  const std::vector<std::string>& Bindings() const { return _bindings; }
  // Writes the value into every action of the engine's input system bound to the path.
  static void WriteControl(Engine& engine, const std::string& controlPath, const Vec2& value);

 private:
  std::string _name;
  Vec2 _value{0};
  std::vector<std::string> _bindings;
};

}  // namespace platform
