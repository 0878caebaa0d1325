#pragma once
// The on-screen joystick: a floating base that jumps under the finger at a press and
// glides after a far drag, and a stick whose offset from the press point, in radii, is
// written through its control path to the action "Move".
#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"
#include "platform/ui/EventHandlers.h"

namespace platform {
class SceneObject;
namespace ui {
class CanvasGroup;
class RectTransform;
}  // namespace ui
}  // namespace platform

namespace game {

class JoystickHandle : public platform::Component {
 public:
  std::string _controlPath = "<Gamepad>/leftStick";

  void Initialize();
  void Dispose() {}
  const std::string& ControlPath() const { return _controlPath; }
  float JoysticktRadius() const;
  float MovementRange() const { return JoysticktRadius(); }

  void OnPointerDown(platform::ui::PointerEventData& eventData);
  void OnPointerUp(platform::ui::PointerEventData& eventData);
  void OnDrag(platform::ui::PointerEventData& eventData);
  platform::Vec2 Value() const { return _value; }

  static void Describe(platform::serial::Fields<JoystickHandle>& f);

 private:
  bool LocalPoint(const platform::ui::PointerEventData& eventData, platform::Vec2& local) const;
  void Write(const platform::Vec2& value);

  platform::Vec3 _startPos{0};
  platform::Vec2 _pointerDownPos{0};
  platform::Vec2 _value{0};
  platform::ui::RectTransform* _rectTransform = nullptr;
  platform::ui::RectTransform* _parentRectTransform = nullptr;
  bool _initialized = false;
};

class JoystickPositionBehaviour : public platform::Component,
                                  public platform::ui::IPointerDownHandler,
                                  public platform::ui::IPointerUpHandler,
                                  public platform::ui::IDragHandler,
                                  public platform::ui::IEndDragHandler {
 public:
  static constexpr const char* MOVE_ACTION = "Move";

  platform::Ref<platform::SceneObject> _joystick;
  platform::Ref<JoystickHandle> _handle;
  platform::Ref<platform::ui::CanvasGroup> _joystickCanvasGroup;
  float _alphaOnPressed = 1;
  float _alphaOnReleased = 0.4f;
  float _followThreshold = 1;
  float _followSpeedFactor = 1.5f;
  bool _shineWhileDragging = false;
  platform::Ref<platform::SceneObject> _shine;
  std::function<void()> onPointerDown;
  std::function<void()> onPointerUp;

  void Initialize();
  void SetEnableJoystick(bool isEnabled);
  bool IsJoystickEnabled() const { return _isEnabled; }
  void SetJoystickFollow(bool enabled) { _shouldFollowPointer = enabled; }
  virtual bool ShouldFollowPointer() const { return _shouldFollowPointer; }
  bool IsPointerDown() const { return _isPointerDown; }
  platform::Vec2 JoystickInput() const { return _joystickInput; }
  float JoystickRadius() const;
  void Tick(float deltaTime);
  void Dispose() {}

  void OnPointerDown(platform::ui::PointerEventData& eventData) override;
  void OnPointerUp(platform::ui::PointerEventData& eventData) override;
  void OnDrag(platform::ui::PointerEventData& eventData) override;
  void OnEndDrag(platform::ui::PointerEventData& eventData) override;

  static void Describe(platform::serial::Fields<JoystickPositionBehaviour>& f);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  platform::ui::RectTransform* Joystick() const;
  void ComputeInput(const platform::ui::PointerEventData& eventData);
  void SetUpPress(platform::ui::PointerEventData& eventData);
  void SetUpRelease();
  void SetAlpha(float alpha);
  void WriteMove(const platform::Vec2& value);

  bool _shouldFollowPointer = true;
  bool _isEnabled = true;
  bool _isPointerDown = false;
  bool _initialized = false;
  platform::Vec2 _defaultAnchorPos{0};
  platform::Vec2 _joystickInput{0};
  platform::Vec2 _followEndAnchorPos{0};
  platform::ui::RectTransform* _parentRectTransform = nullptr;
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
