#include "game/gameplay/hud/JoystickPositionBehaviour.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/input/InputAction.h"
#include "platform/input/InputSystem.h"
#include "platform/serial/Serial.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace game {

namespace {

platform::ui::RectTransform* RectOf(platform::SceneObject* o) {
  return o ? dynamic_cast<platform::ui::RectTransform*>(&o->GetTransform()) : nullptr;
}

platform::ui::RectTransform* FirstRectAtOrAbove(platform::SceneObject* o) {
  for (; o; o = o->Parent())
    if (auto* rt = RectOf(o)) return rt;
  return nullptr;
}

float Length(const platform::Vec2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

void JoystickHandle::Describe(platform::serial::Fields<JoystickHandle>& f) {
  f("_controlPath", &JoystickHandle::_controlPath);
}

void JoystickHandle::Initialize() {
  if (_initialized) return;
  _initialized = true;
  _rectTransform = RectOf(&Owner());
  _parentRectTransform = FirstRectAtOrAbove(Owner().Parent());
  if (_rectTransform) _startPos = _rectTransform->AnchoredPosition3D();
}

float JoystickHandle::JoysticktRadius() const {
  return _parentRectTransform ? _parentRectTransform->rect().height * 0.5f : 0.0f;
}

bool JoystickHandle::LocalPoint(const platform::ui::PointerEventData& eventData, platform::Vec2& local) const {
  if (!_parentRectTransform) return false;
  return platform::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(
      *_parentRectTransform, eventData.position, eventData.PressEventCamera(), local);
}

void JoystickHandle::Write(const platform::Vec2& value) {
  _value = value;
  platform::InputAction::WriteControl(Owner().GetEngine(), _controlPath, value);
}

void JoystickHandle::OnPointerDown(platform::ui::PointerEventData& eventData) {
  Initialize();
  LocalPoint(eventData, _pointerDownPos);
}

void JoystickHandle::OnDrag(platform::ui::PointerEventData& eventData) {
  Initialize();
  platform::Vec2 local;
  if (!LocalPoint(eventData, local)) return;
  const float radius = JoysticktRadius();
  if (radius <= 0) return;
  platform::Vec2 offset = local - _pointerDownPos;
  const float length = Length(offset);
  if (length > radius) offset *= radius / length;
  if (_rectTransform) _rectTransform->SetAnchoredPosition3D(_startPos + platform::Vec3(offset, 0));
  Write(offset / radius);
}

void JoystickHandle::OnPointerUp(platform::ui::PointerEventData&) {
  Initialize();
  if (_rectTransform) _rectTransform->SetAnchoredPosition3D(_startPos);
  Write(platform::Vec2(0));
}

void JoystickPositionBehaviour::Describe(platform::serial::Fields<JoystickPositionBehaviour>& f) {
  f("_joystick", &JoystickPositionBehaviour::_joystick);
  f("_handle", &JoystickPositionBehaviour::_handle);
  f("_joystickCanvasGroup", &JoystickPositionBehaviour::_joystickCanvasGroup);
  f("_alphaOnPressed", &JoystickPositionBehaviour::_alphaOnPressed);
  f("_alphaOnReleased", &JoystickPositionBehaviour::_alphaOnReleased);
  f("_shouldFollowPointer", &JoystickPositionBehaviour::_shouldFollowPointer);
  f("_followThreshold", &JoystickPositionBehaviour::_followThreshold);
  f("_followSpeedFactor", &JoystickPositionBehaviour::_followSpeedFactor);
  f("_shineWhileDragging", &JoystickPositionBehaviour::_shineWhileDragging);
  f("_shine", &JoystickPositionBehaviour::_shine);
}

platform::ui::RectTransform* JoystickPositionBehaviour::Joystick() const { return RectOf(_joystick.Get()); }

float JoystickPositionBehaviour::JoystickRadius() const {
  const platform::ui::RectTransform* j = Joystick();
  return j ? j->rect().height * 0.5f : 0.0f;
}

void JoystickPositionBehaviour::OnStart() { Initialize(); }

void JoystickPositionBehaviour::Initialize() {
  if (_initialized) return;
  _initialized = true;
  _joystickInput = platform::Vec2(0);
  if (auto* j = Joystick()) _defaultAnchorPos = j->AnchoredPosition();
  // The joystick is placed in its own parent's space, whatever object the touch area is.
  _parentRectTransform = FirstRectAtOrAbove(_joystick ? _joystick->Parent() : Owner().Parent());
  if (JoystickHandle* h = _handle.Get()) h->Initialize();
  if (_shine) _shine->SetActive(false);
  SetAlpha(_alphaOnReleased);
  _isEnabled = true;
}

void JoystickPositionBehaviour::SetAlpha(float alpha) {
  if (platform::ui::CanvasGroup* g = _joystickCanvasGroup.Get()) g->alpha = alpha;
}

void JoystickPositionBehaviour::ComputeInput(const platform::ui::PointerEventData& eventData) {
  platform::ui::RectTransform* j = Joystick();
  const float radius = JoystickRadius();
  platform::Vec2 local;
  if (!j || !_parentRectTransform || radius <= 0 ||
      !platform::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(
          *_parentRectTransform, eventData.position, eventData.PressEventCamera(), local))
    return;
  const platform::Vec3 p = j->LocalPosition();
  _joystickInput = (local - platform::Vec2(p.x, p.y)) / radius;
}

void JoystickPositionBehaviour::SetUpPress(platform::ui::PointerEventData& eventData) {
  platform::ui::RectTransform* j = Joystick();
  platform::Vec2 local;
  if (j && _parentRectTransform &&
      platform::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(
          *_parentRectTransform, eventData.position, eventData.PressEventCamera(), local))
  {
    // Moved through its anchored position, which the rect's layout keeps.
    const platform::Vec3 p = j->LocalPosition();
    j->SetAnchoredPosition3D(platform::Vec3(j->AnchoredPosition() + (local - platform::Vec2(p.x, p.y)), 0));
  }
  ComputeInput(eventData);
  if (JoystickHandle* h = _handle.Get()) h->OnPointerDown(eventData);
  SetAlpha(_alphaOnPressed);
}

void JoystickPositionBehaviour::SetUpRelease() {
  if (_shine) _shine->SetActive(false);
  _joystickInput = platform::Vec2(0);
  SetAlpha(_alphaOnReleased);
  if (auto* j = Joystick()) j->SetAnchoredPosition(_defaultAnchorPos);
}

void JoystickPositionBehaviour::OnPointerDown(platform::ui::PointerEventData& eventData) {
  Initialize();
  if (!_isEnabled) return;
  _isPointerDown = true;
  if (onPointerDown) onPointerDown();
  if (_shineWhileDragging && _shine) _shine->SetActive(true);
  SetUpPress(eventData);
}

void JoystickPositionBehaviour::OnDrag(platform::ui::PointerEventData& eventData) {
  if (!_isEnabled || !_isPointerDown) return;
  if (ShouldFollowPointer()) {
    ComputeInput(eventData);
    const float m = Length(_joystickInput);
    const platform::Vec2 d = m <= 0.00001f ? platform::Vec2(0) : _joystickInput / m;
    if (auto* j = Joystick()) _followEndAnchorPos = j->AnchoredPosition() + d * (m - _followThreshold) * JoystickRadius();
  }
  if (JoystickHandle* h = _handle.Get()) {
    h->OnDrag(eventData);
  } else {
    // Without a stick the base's own offset, within the rim, is the value of "Move".
    if (!ShouldFollowPointer()) ComputeInput(eventData);
    const float m = Length(_joystickInput);
    WriteMove(m > 1 ? _joystickInput / m : _joystickInput);
  }
}

void JoystickPositionBehaviour::WriteMove(const platform::Vec2& value) {
  platform::InputSystem::Of(Owner().GetEngine()).Action(MOVE_ACTION).WriteValue(value);
}

void JoystickPositionBehaviour::OnPointerUp(platform::ui::PointerEventData& eventData) {
  if (!_isEnabled || !_isPointerDown) return;
  _isPointerDown = false;
  if (JoystickHandle* h = _handle.Get()) h->OnPointerUp(eventData);
  else WriteMove(platform::Vec2(0));
  SetUpRelease();
  if (onPointerUp) onPointerUp();
}

void JoystickPositionBehaviour::OnEndDrag(platform::ui::PointerEventData& eventData) { OnPointerUp(eventData); }

void JoystickPositionBehaviour::OnFrame() { Tick(platform::Time::DeltaTime()); }

void JoystickPositionBehaviour::Tick(float deltaTime) {
  if (!ShouldFollowPointer() || !_isPointerDown || Length(_joystickInput) <= _followThreshold) return;
  platform::ui::RectTransform* j = Joystick();
  const float smoothTime = std::max(0.0001f, _followSpeedFactor * deltaTime);
  const float dt = platform::Time::DeltaTime();
  if (!j || dt <= 0) return;
  // One critically damped step starting at rest.
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const platform::Vec2 change = j->AnchoredPosition() - _followEndAnchorPos;
  const platform::Vec2 temp = change * (omega * dt);
  j->SetAnchoredPosition(_followEndAnchorPos + (change + temp) * e);
}

void JoystickPositionBehaviour::SetEnableJoystick(bool isEnabled) {
  Initialize();
  if (isEnabled == _isEnabled) return;
  if (!isEnabled && _isPointerDown) {
    _isPointerDown = false;
    _joystickInput = platform::Vec2(0);
    if (auto* j = Joystick()) j->SetAnchoredPosition(_defaultAnchorPos);
    if (JoystickHandle* h = _handle.Get()) {
      platform::ui::PointerEventData none;
      h->OnPointerUp(none);
    } else {
      WriteMove(platform::Vec2(0));
    }
    if (onPointerUp) onPointerUp();
  }
  SetAlpha(isEnabled ? 1.0f : 0.0f);
  _isEnabled = isEnabled;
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
