#pragma once
// The on-screen joystick's switches. The floating base and the stick come with the UI
// layer; until then switching the joystick off switches off the action "Move" it writes.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform {
class SceneObject;
}

namespace game {

class JoystickPositionBehaviour : public platform::Component {
 public:
  static constexpr const char* MOVE_ACTION = "Move";

  void SetEnableJoystick(bool isEnabled);
  bool IsJoystickEnabled() const { return _enabled; }
  void SetJoystickFollow(bool enabled) { _shouldFollowPointer = enabled; }

  static void Describe(platform::serial::Fields<JoystickPositionBehaviour>& f);

 private:
  bool _enabled = true;
  bool _shouldFollowPointer = true;
};

// On the joystick's canvas: switches the touch area on and off.
class JoystickDisabler : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> _joystickRaycastObject;

  void Enable();
  void Disable();
  bool IsInteractive() const { return _interactive; }

  static void Describe(platform::serial::Fields<JoystickDisabler>& f);

 private:
  bool _interactive = true;
};

}  // namespace game
