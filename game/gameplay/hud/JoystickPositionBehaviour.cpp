/*
 * Turns touches on the touch area into a movement value. Each pointer event is first offered to an
 * object of the world-UI layer under the finger; what is not taken presses, drags or releases the
 * joystick. A press or release plays a hide, then a set-up that moves the base, then a show, while
 * drags go to the stick, or straight to the action when there is no stick. The pressed flag ties
 * this together: while it is set, touches are not handed on and the base may glide after the
 * finger. Initialization must come before the first move, because it records the resting
 * positions.
 */
#include "game/gameplay/hud/JoystickPositionBehaviour.h"

#include <algorithm>
#include <cmath>

#include "modules/ui/UIVisibilityAnimationBase.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/input/InputAction.h"
#include "platform/input/InputSystem.h"
#include "platform/serial/Serial.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace game {

namespace ui = platform::ui;
using platform::Vec2;

namespace {

// Null both for a missing object and for one whose transform is not a RectTransform, so callers
// need a single check.
ui::RectTransform* RectOf(platform::SceneObject* o) {
  return o ? dynamic_cast<ui::RectTransform*>(&o->GetTransform()) : nullptr;
}

// Starts with the object itself, then climbs its parents; null when the root is passed without
// finding a rect.
ui::RectTransform* FirstRectAtOrAbove(platform::SceneObject* o) {
  for (; o; o = o->Parent())
    if (auto* rt = RectOf(o)) return rt;
  return nullptr;
}

float Length(const Vec2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

// ---- the stick ----

void JoystickHandle::Describe(platform::serial::Fields<JoystickHandle>& f) {
  f("_controlPath", &JoystickHandle::_controlPath);
}

// Runs once, from whichever comes first: the base's own initialization or a press, drag or
// release. _startPos must be read before the stick has moved, since a release puts the stick back
// there.
void JoystickHandle::Initialize() {
  if (_initialized) return;
  _initialized = true;
  _rectTransform.Reset(RectOf(&Owner()));
  _parentRectTransform.Reset(FirstRectAtOrAbove(Owner().Parent()));
  if (_rectTransform) _startPos = _rectTransform->AnchoredPosition3D();
  platform::InputAction& move = platform::InputSystem::Of(Owner().GetEngine()).Action(JoystickPositionBehaviour::MOVE_ACTION);
  // The check keeps a second binding from being added when the action already listens to this
  // path.
  if (!move.IsBoundTo(_controlPath)) move.AddBinding(_controlPath);
}

// Half the parent's height, measured anew at each call so that a resized base counts. It is 0
// without a parent rect, which makes Drag do nothing.
float JoystickHandle::JoysticktRadius() const {
  return _parentRectTransform ? _parentRectTransform->rect().height * 0.5f : 0.0f;
}

bool JoystickHandle::LocalPoint(const Vec2& screenPoint, const platform::Camera* camera, Vec2& local) const {
  ui::RectTransform* base = _parentRectTransform.Get();
  return base && ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*base, screenPoint, camera, local);
}

// The value goes out through the control path and not to an action directly, so it reaches the
// action by way of the binding made in Initialize.
void JoystickHandle::Write(const Vec2& value) {
  _value = value;
  platform::InputAction::WriteControl(Owner().GetEngine(), _controlPath, value);
}

void JoystickHandle::OnPointerDown(ui::PointerEventData& eventData) {
  Press(eventData.position, eventData.PressEventCamera());
}
void JoystickHandle::OnDrag(ui::PointerEventData& eventData) { Drag(eventData.position, eventData.PressEventCamera()); }
void JoystickHandle::OnPointerUp(ui::PointerEventData&) { Release(); }

// Only records where the finger went down, in the parent's space. The stick does not move and no
// value is written until a drag.
void JoystickHandle::Press(const Vec2& screenPoint, const platform::Camera* camera) {
  Initialize();
  LocalPoint(screenPoint, camera, _pointerDownPos);
}

// The stick moves by the finger's offset from the press point, cut to the radius, and the value is
// that offset in radii, so its length stays within 1. With radius 50, a press at (10, 0) and a
// finger at (110, 0), the offset (100, 0) is cut to (50, 0) and the value is (1, 0); a finger at
// (35, 0) gives (0.5, 0).
void JoystickHandle::Drag(const Vec2& screenPoint, const platform::Camera* camera) {
  Initialize();
  Vec2 local;
  if (!LocalPoint(screenPoint, camera, local)) return;
  const float radius = JoysticktRadius();
  // Guards the division by the radius below.
  if (radius <= 0) return;
  Vec2 offset = local - _pointerDownPos;
  const float length = Length(offset);
  if (length > radius) offset *= radius / length;
  if (ui::RectTransform* stick = _rectTransform.Get()) stick->SetAnchoredPosition3D(_startPos + platform::Vec3(offset, 0));
  Write(offset / radius);
}

// May run more than once for one release, as the base calls it at once and again in SetUpRelease;
// each call leaves the same resting position and zero value.
void JoystickHandle::Release() {
  Initialize();
  if (ui::RectTransform* stick = _rectTransform.Get()) stick->SetAnchoredPosition3D(_startPos);
  Write(Vec2(0));
}

// ---- the floating base ----

int JoystickPositionBehaviour::LayerNamed(std::string_view name) {
  if (name == "Default") return 0;
  if (name == "WorldUI") return WORLD_UI_LAYER;
  return -1;
}

// The layer is stored by name and turned into a number in Initialize. The two pointer callbacks
// are not listed, so code has to set them.
void JoystickPositionBehaviour::Describe(platform::serial::Fields<JoystickPositionBehaviour>& f) {
  f("_joystick", &JoystickPositionBehaviour::_joystick);
  f("_handle", &JoystickPositionBehaviour::_handle);
  f("_joystickCanvasGroup", &JoystickPositionBehaviour::_joystickCanvasGroup);
  f("_alphaOnPressed", &JoystickPositionBehaviour::_alphaOnPressed);
  f("_alphaOnReleased", &JoystickPositionBehaviour::_alphaOnReleased);
  f("_onPressedVisibilityAnimation", &JoystickPositionBehaviour::_onPressedVisibilityAnimation);
  f("_onReleasedVisibilityAnimation", &JoystickPositionBehaviour::_onReleasedVisibilityAnimation);
  f("_shouldFollowPointer", &JoystickPositionBehaviour::_shouldFollowPointer);
  f("_followThreshold", &JoystickPositionBehaviour::_followThreshold);
  f("_followSpeedFactor", &JoystickPositionBehaviour::_followSpeedFactor);
  f("_shineWhileDragging", &JoystickPositionBehaviour::_shineWhileDragging);
  f("_shine", &JoystickPositionBehaviour::_shine);
  f("_worldUILayerName", &JoystickPositionBehaviour::_worldUILayerName);
}

// Null when no joystick is set or its transform is not a rect; callers must check.
ui::RectTransform* JoystickPositionBehaviour::Joystick() const { return RectOf(_joystick.Get()); }

float JoystickPositionBehaviour::JoystickRadius() const {
  const ui::RectTransform* j = Joystick();
  return j ? j->rect().height * 0.5f : 0.0f;
}

void JoystickPositionBehaviour::OnStart() { Initialize(); }

// Runs once, from the start, the first pointer-down or SetEnableJoystick, whichever comes first.
// It ends by setting _isEnabled, which is why SetEnableJoystick calls it before it applies its own
// value: run later, it would undo a disable.
void JoystickPositionBehaviour::Initialize() {
  if (_initialized) return;
  _initialized = true;
  _joystickInput = Vec2(0);
  // The resting place that a release returns to, so it has to be read before any press moves the
  // base.
  if (auto* j = Joystick()) _defaultAnchorPos = j->AnchoredPosition();
  // The joystick is placed in its own parent's space, whatever object the touch area is.
  _parentRectTransform.Reset(FirstRectAtOrAbove(_joystick ? _joystick->Parent() : Owner().Parent()));
  if (JoystickHandle* h = _handle.Get()) h->Initialize();
  if (auto* a = _onPressedVisibilityAnimation.Get()) a->Initialize();
  if (auto* a = _onReleasedVisibilityAnimation.Get()) a->Initialize();
  if (_shine) _shine->SetActive(false);
  SetAlpha(_alphaOnReleased);
  _worldUILayerIndex = LayerNamed(_worldUILayerName);
  // An empty name is accepted silently as handing nothing on; only a name that is set but unknown
  // is logged.
  if (_worldUILayerIndex < 0 && !_worldUILayerName.empty())
    platform::Log::Warning("JoystickPositionBehaviour: no layer named '" + _worldUILayerName + "'; touches are not handed on");
  _isEnabled = true;
}

// The playing sequence is stopped first, since it was built by one of the two animations disposed
// after it.
void JoystickPositionBehaviour::Dispose() {
  _visibilitySequence.Kill();
  if (auto* a = _onPressedVisibilityAnimation.Get()) a->Dispose();
  if (auto* a = _onReleasedVisibilityAnimation.Get()) a->Dispose();
}

void JoystickPositionBehaviour::OnDestroyed() { Dispose(); }

void JoystickPositionBehaviour::SetAlpha(float alpha) {
  if (ui::CanvasGroup* g = _joystickCanvasGroup.Get()) g->alpha = alpha;
}

// The result is in the same space as the joystick's LocalPosition, so the two can be subtracted.
// False without a parent rect.
bool JoystickPositionBehaviour::ToParentLocal(const Vec2& screenPoint, const platform::Camera* camera, Vec2& local) const {
  ui::RectTransform* parent = _parentRectTransform.Get();
  return parent && ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, screenPoint, camera, local);
}

// Sets the input to the finger's offset from the base's position, in radii, without a limit: with
// radius 100, the base at (200, 200) and the finger at (350, 200) it is (1.5, 0). Following relies
// on lengths beyond the rim. If something needed is missing, the previous input stays.
void JoystickPositionBehaviour::ComputeInput(const Vec2& screenPoint, const platform::Camera* camera) {
  ui::RectTransform* j = Joystick();
  const float radius = JoystickRadius();
  Vec2 local;
  if (!j || radius <= 0 || !ToParentLocal(screenPoint, camera, local)) return;
  const platform::Vec3 p = j->LocalPosition();
  _joystickInput = (local - Vec2(p.x, p.y)) / radius;
}

// Works from the stored press position and camera, because it may run only after the hide has
// ended, when the pointer event is long over. The base moves first, so that the input and the
// stick's press point are measured against its new place.
void JoystickPositionBehaviour::SetUpPress() {
  const platform::Camera* camera = _pressCamera.Get();
  ui::RectTransform* j = Joystick();
  Vec2 local;
  if (j && ToParentLocal(_pressPosition, camera, local)) {
    // Moved through its anchored position, which the rect's layout keeps.
    const platform::Vec3 p = j->LocalPosition();
    // Adds the distance to the finger instead of assigning the point, which holds for any anchors:
    // at local (100, 100) and anchored (0, 50), a touch at (160, 100) gives anchored (60, 50).
    j->SetAnchoredPosition3D(platform::Vec3(j->AnchoredPosition() + (local - Vec2(p.x, p.y)), 0));
  }
  ComputeInput(_pressPosition, camera);
  if (JoystickHandle* h = _handle.Get()) h->Press(_pressPosition, camera);
  SetAlpha(_alphaOnPressed);
}

// Puts base, stick, input and alpha back to rest. With a release animation this happens between
// its hide and its show, so the jump home takes place while the joystick is shrunk.
void JoystickPositionBehaviour::SetUpRelease() {
  if (_shine) _shine->SetActive(false);
  _joystickInput = Vec2(0);
  SetAlpha(_alphaOnReleased);
  if (auto* j = Joystick()) j->SetAnchoredPosition(_defaultAnchorPos);
  if (JoystickHandle* h = _handle.Get()) h->Release();
}

void JoystickPositionBehaviour::PlayVisibility(modules::ui::UIVisibilityAnimationBase& animation,
                                               void (JoystickPositionBehaviour::*setUp)()) {
  // At most one hide or show plays at a time. If a release comes while the press's hide is still
  // running, that hide is stopped here and the press's set-up is never run; the release's set-up
  // and show follow at once.
  _visibilitySequence.Kill();
  const platform::Ref<JoystickPositionBehaviour> self(this);
  const platform::Ref<modules::ui::UIVisibilityAnimationBase> shown(&animation);
  // Holds references and not raw pointers, because the hide may finish after this component or the
  // animation is gone.
  auto showPart = [self, shown, setUp] {
    JoystickPositionBehaviour* me = self.Get();
    if (!me) return;
    me->_isHiding = false;
    (me->*setUp)();
    if (auto* a = shown.Get()) me->_visibilitySequence = a->Show();
  };
  // A hide cut short by this press or release is not played again.
  if (_isHiding) {
    showPart();
    return;
  }
  // Stays set until the part above runs, which is how a later call knows that it interrupted a
  // hide and not a show.
  _isHiding = true;
  // The hide is the animation's own sequence, not nested in one of ours, so that its show
  // can end it like any other.
  _visibilitySequence = animation.Hide();
  _visibilitySequence.OnComplete(showPart);
}

// Setting the pressed flag first makes the joystick the owner of the touch: PassedToWorldUI
// returns false from here until the release. The position and camera are stored before the
// animation starts, since the set-up reads them from the fields.
void JoystickPositionBehaviour::Press(ui::PointerEventData& eventData) {
  _isPointerDown = true;
  if (onPointerDown) onPointerDown();
  if (_shineWhileDragging && _shine) _shine->SetActive(true);
  _pressPosition = eventData.position;
  _pressCamera.Reset(eventData.PressEventCamera());
  if (auto* a = _onPressedVisibilityAnimation.Get()) PlayVisibility(*a, &JoystickPositionBehaviour::SetUpPress);
  else SetUpPress();
}

// The zero value is sent at once, not after the hide, so movement stops with the finger even
// though the base returns later. Clearing the flag first also makes the second of pointer-up and
// end-drag a no-op for the joystick.
void JoystickPositionBehaviour::Release(ui::PointerEventData&) {
  _isPointerDown = false;
  if (JoystickHandle* h = _handle.Get()) h->Release();
  else WriteMove(Vec2(0));
  if (auto* a = _onReleasedVisibilityAnimation.Get()) PlayVisibility(*a, &JoystickPositionBehaviour::SetUpRelease);
  else SetUpRelease();
  if (onPointerUp) onPointerUp();
}

void JoystickPositionBehaviour::OnPointerDown(ui::PointerEventData& eventData) {
  // Has to come before the hand-on check, since the layer index is -1 until initialization.
  Initialize();
  // The hand-on check stands before the enabled check, so world-UI objects still get touches while
  // the joystick is disabled.
  if (PassedToWorldUI(eventData, PointerEvent::Down) || !_isEnabled) return;
  Press(eventData);
}

void JoystickPositionBehaviour::OnDrag(ui::PointerEventData& eventData) {
  // PassedToWorldUI can itself start a press when the finger slides off a world-UI object; it then
  // returns false and this same drag carries on as the joystick's.
  if (PassedToWorldUI(eventData, PointerEvent::Drag) || !_isEnabled || !_isPointerDown) return;
  if (ShouldFollowPointer()) {
    ComputeInput(eventData.position, eventData.PressEventCamera());
    const float m = Length(_joystickInput);
    const Vec2 d = m <= 0.00001f ? Vec2(0) : _joystickInput / m;
    // The place from which the finger would be exactly _followThreshold radii away. With radius
    // 100, threshold 1 and input (1.5, 0), the end lies (50, 0) from the current position. Below
    // the threshold it would point backwards, but Tick does not move the base then.
    if (auto* j = Joystick()) _followEndAnchorPos = j->AnchoredPosition() + d * (m - _followThreshold) * JoystickRadius();
  }
  if (JoystickHandle* h = _handle.Get()) {
    h->OnDrag(eventData);
  } else {
    // Without a stick the base's own offset, within the rim, is the value of "Move".
    if (!ShouldFollowPointer()) ComputeInput(eventData.position, eventData.PressEventCamera());
    const float m = Length(_joystickInput);
    // Beyond the rim only the direction is kept: an input of (3, 4) has length 5 and is written as
    // (0.6, 0.8).
    WriteMove(m > 1 ? _joystickInput / m : _joystickInput);
  }
}

// Writes to the action itself, bypassing the control path; used when there is no stick to do it.
void JoystickPositionBehaviour::WriteMove(const Vec2& value) {
  platform::InputSystem::Of(Owner().GetEngine()).Action(MOVE_ACTION).WriteValue(value);
}

void JoystickPositionBehaviour::OnPointerUp(ui::PointerEventData& eventData) {
  // A release that is not the joystick's (already released, or disabled) is ignored.
  if (PassedToWorldUI(eventData, PointerEvent::Up) || !_isEnabled || !_isPointerDown) return;
  Release(eventData);
}

void JoystickPositionBehaviour::OnEndDrag(ui::PointerEventData& eventData) {
  if (PassedToWorldUI(eventData, PointerEvent::EndDrag) || !_isEnabled || !_isPointerDown) return;
  Release(eventData);
}

// Enter, exit and begin-drag do nothing for the joystick itself; they are only offered to the
// world UI.
void JoystickPositionBehaviour::OnPointerEnter(ui::PointerEventData& eventData) {
  PassedToWorldUI(eventData, PointerEvent::Enter);
}
void JoystickPositionBehaviour::OnPointerExit(ui::PointerEventData& eventData) {
  PassedToWorldUI(eventData, PointerEvent::Exit);
}
void JoystickPositionBehaviour::OnBeginDrag(ui::PointerEventData& eventData) {
  PassedToWorldUI(eventData, PointerEvent::BeginDrag);
}

// Returns true when an object of the world-UI layer took the event, and the joystick must then
// ignore it. That object and its raycaster are remembered for the events that follow.
bool JoystickPositionBehaviour::PassedToWorldUI(ui::PointerEventData& eventData, PointerEvent kind) {
  if (_isPointerDown || _worldUILayerIndex < 0) return false;
  _hits.clear();
  // Only a down or an enter searches through every raycaster. Later events ask just the one that
  // found the object, and without one there is nothing to hand on.
  if (kind == PointerEvent::Down || kind == PointerEvent::Enter) {
    if (ui::EventSystem* events = ui::EventSystem::Current()) events->RaycastAll(eventData, _hits);
  } else if (ui::BaseRaycaster* raycaster = _worldUIObjectRaycaster.Get()) {
    raycaster->Raycast(eventData, _hits);
  } else {
    return false;
  }
  for (const ui::RaycastResult& hit : _hits) {
    platform::SceneObject* target = hit.Object();
    // The first hit on the layer wins; hits on other layers, the touch area's own among them, are
    // skipped and do not block it.
    if (!target || target->Layer() != _worldUILayerIndex) continue;
    _worldUIObject.Reset(target);
    _worldUIObjectRaycaster = hit.module;
    // The object under the finger at the release gets an enter before the up, whether or not it
    // held the touch before.
    if (kind == PointerEvent::Up) Send(target, eventData, PointerEvent::Enter);
    Send(target, eventData, kind);
    return true;
  }
  // The finger left the object that held the touch: it lets go, and a drag becomes the
  // joystick's.
  if (platform::SceneObject* left = _worldUIObject.Get()) {
    // Cleared before the events below are sent, so a handler that asks for WorldUIObject() already
    // finds none.
    _worldUIObject.Reset();
    _worldUIObjectRaycaster.Reset();
    Send(left, eventData, PointerEvent::Exit);
    Send(left, eventData, PointerEvent::EndDrag);
    Send(left, eventData, PointerEvent::Up);
    if (kind == PointerEvent::Drag && _isEnabled) Press(eventData);
  }
  return false;
}

// Pairs each kind with its handler interface and method. There is no default case, so a new
// PointerEvent value would be dropped silently until it gets a line here.
void JoystickPositionBehaviour::Send(platform::SceneObject* target, ui::PointerEventData& eventData, PointerEvent kind) {
  using E = ui::ExecuteEvents;
  switch (kind) {
    case PointerEvent::Down: E::ExecuteHierarchy<ui::IPointerDownHandler>(target, eventData, &ui::IPointerDownHandler::OnPointerDown); break;
    case PointerEvent::Up: E::ExecuteHierarchy<ui::IPointerUpHandler>(target, eventData, &ui::IPointerUpHandler::OnPointerUp); break;
    case PointerEvent::Enter: E::ExecuteHierarchy<ui::IPointerEnterHandler>(target, eventData, &ui::IPointerEnterHandler::OnPointerEnter); break;
    case PointerEvent::Exit: E::ExecuteHierarchy<ui::IPointerExitHandler>(target, eventData, &ui::IPointerExitHandler::OnPointerExit); break;
    case PointerEvent::BeginDrag: E::ExecuteHierarchy<ui::IBeginDragHandler>(target, eventData, &ui::IBeginDragHandler::OnBeginDrag); break;
    case PointerEvent::Drag: E::ExecuteHierarchy<ui::IDragHandler>(target, eventData, &ui::IDragHandler::OnDrag); break;
    case PointerEvent::EndDrag: E::ExecuteHierarchy<ui::IEndDragHandler>(target, eventData, &ui::IEndDragHandler::OnEndDrag); break;
  }
}

void JoystickPositionBehaviour::OnFrame() { Tick(platform::Time::DeltaTime()); }

// Glides the base towards the end set by the last drag. A finger held still sends no new input, so
// the base keeps closing in on that same end until a drag or release changes the input.
void JoystickPositionBehaviour::Tick(float deltaTime) {
  if (!ShouldFollowPointer() || !_isPointerDown || Length(_joystickInput) <= _followThreshold) return;
  ui::RectTransform* j = Joystick();
  // The floor keeps omega finite when the factor or the time step is 0.
  const float smoothTime = std::max(0.0001f, _followSpeedFactor * deltaTime);
  const float dt = platform::Time::DeltaTime();
  if (!j || dt <= 0) return;
  // One critically damped step starting at rest.
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vec2 change = j->AnchoredPosition() - _followEndAnchorPos;
  const Vec2 temp = change * (omega * dt);
  j->SetAnchoredPosition(_followEndAnchorPos + (change + temp) * e);
}

// Does nothing when the state is unchanged, so alpha and action are touched only on a real switch.
void JoystickPositionBehaviour::SetEnableJoystick(bool isEnabled) {
  Initialize();
  if (isEnabled == _isEnabled) return;
  // A press or release animation still playing would write the alpha and scale set
  // here; it ends where the joystick is whole.
  if (_visibilitySequence.IsActive()) {
    _visibilitySequence.Kill();
    // The stopped hide will not run the part that clears this flag; left set, it would make the
    // next press skip its hide.
    _isHiding = false;
    if (ui::CanvasGroup* g = _joystickCanvasGroup.Get()) g->GetTransform().SetLocalScale(platform::Vec3(1));
  }
  // Disabling during a press ends it here without an animation. onPointerUp is still called, so a
  // listener that saw the press also sees its end.
  if (!isEnabled && _isPointerDown) {
    _isPointerDown = false;
    _joystickInput = Vec2(0);
    if (auto* j = Joystick()) j->SetAnchoredPosition(_defaultAnchorPos);
    if (JoystickHandle* h = _handle.Get()) h->Release();
    else WriteMove(Vec2(0));
    if (onPointerUp) onPointerUp();
  }
  SetAlpha(isEnabled ? 1.0f : 0.0f);
  _isEnabled = isEnabled;
  // Comes after the zero value above, which is thus written while the action is still enabled.
  platform::InputSystem::Of(Owner().GetEngine()).Action(MOVE_ACTION).enabled = isEnabled;
}

// ---- the touch area's switch ----

void JoystickDisabler::Describe(platform::serial::Fields<JoystickDisabler>& f) {
  f("_joystickRaycastObject", &JoystickDisabler::_joystickRaycastObject);
}

// Switches the object that receives touches, unlike SetEnableJoystick, which leaves it active and
// changes the alpha and the action. The flag is kept even when no object is set.
void JoystickDisabler::Enable() {
  _interactive = true;
  if (_joystickRaycastObject) _joystickRaycastObject->SetActive(true);
}

void JoystickDisabler::Disable() {
  _interactive = false;
  if (_joystickRaycastObject) _joystickRaycastObject->SetActive(false);
}

}  // namespace game
