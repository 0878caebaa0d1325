#include "game/gameplay/hud/JoystickPositionBehaviour.h"

#include "platform/engine/SceneObject.h"
#include "platform/input/InputSystem.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"

namespace game {

void JoystickPositionBehaviour::Describe(platform::serial::Fields<JoystickPositionBehaviour>& f) {
  f("_shouldFollowPointer", &JoystickPositionBehaviour::_shouldFollowPointer);
}

void JoystickPositionBehaviour::SetEnableJoystick(bool isEnabled) {
  _enabled = isEnabled;
  platform::InputSystem::Of(Owner().GetEngine()).Action(MOVE_ACTION).enabled = isEnabled;
}

void JoystickDisabler::Describe(platform::serial::Fields<JoystickDisabler>& f) {
  f("_joystickRaycastObject", &JoystickDisabler::_joystickRaycastObject);
}

void JoystickDisabler::Enable() {
  _interactive = true;
  if (_joystickRaycastObject) _joystickRaycastObject->SetActive(true);
}

void JoystickDisabler::Disable() {
  _interactive = false;
  if (_joystickRaycastObject) _joystickRaycastObject->SetActive(false);
}

}  // namespace game
