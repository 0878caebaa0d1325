#pragma once
// The on-screen joystick: a floating base that jumps under the finger at a press and
// glides after a far drag, and a stick whose offset from the press point, in radii, is
// written through its control path to the action "Move". Touches that land on objects of
// the world-UI layer are handed on to them, so in-world buttons stay usable through the
// touch area.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/ILevelHud.h"
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"
#include "platform/tween/Tween.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Raycast.h"

namespace platform {
class Camera;
class SceneObject;
namespace ui {
class BaseRaycaster;
class CanvasGroup;
class RectTransform;
}  // namespace ui
}  // namespace platform

namespace modules::ui {
class UIVisibilityAnimationBase;
}

namespace game {

class JoystickHandle : public platform::Component {
 public:
  std::string _controlPath = "<Gamepad>/leftStick";

  // Also binds the control path to "Move" when nothing has.
  void Initialize();
  void Dispose() {}
  const std::string& ControlPath() const { return _controlPath; }
  float JoysticktRadius() const;
  float MovementRange() const { return JoysticktRadius(); }

  void OnPointerDown(platform::ui::PointerEventData& eventData);
  void OnPointerUp(platform::ui::PointerEventData& eventData);
  void OnDrag(platform::ui::PointerEventData& eventData);
  // The same by screen point and the press's camera.
  void Press(const platform::Vec2& screenPoint, const platform::Camera* camera);
  void Drag(const platform::Vec2& screenPoint, const platform::Camera* camera);
  void Release();
  platform::Vec2 Value() const { return _value; }

  static void Describe(platform::serial::Fields<JoystickHandle>& f);

 private:
  bool LocalPoint(const platform::Vec2& screenPoint, const platform::Camera* camera, platform::Vec2& local) const;
  void Write(const platform::Vec2& value);

  platform::Vec3 _startPos{0};
  platform::Vec2 _pointerDownPos{0};
  platform::Vec2 _value{0};
  platform::Ref<platform::ui::RectTransform> _rectTransform;
  platform::Ref<platform::ui::RectTransform> _parentRectTransform;
  bool _initialized = false;
};

class JoystickPositionBehaviour : public platform::Component,
                                  public IJoystickSwitch,
                                  public platform::ui::IPointerDownHandler,
                                  public platform::ui::IPointerUpHandler,
                                  public platform::ui::IPointerEnterHandler,
                                  public platform::ui::IPointerExitHandler,
                                  public platform::ui::IBeginDragHandler,
                                  public platform::ui::IDragHandler,
                                  public platform::ui::IEndDragHandler {
 public:
  static constexpr const char* MOVE_ACTION = "Move";
  // The project's layer of in-world buttons; scene files give layers by number.
  static constexpr int WORLD_UI_LAYER = 9;
  // A layer's number by its name, -1 for a name the project does not have.
  static int LayerNamed(std::string_view name);

  platform::Ref<platform::SceneObject> _joystick;
  platform::Ref<JoystickHandle> _handle;
  platform::Ref<platform::ui::CanvasGroup> _joystickCanvasGroup;
  float _alphaOnPressed = 1;
  float _alphaOnReleased = 0.4f;
  platform::Ref<modules::ui::UIVisibilityAnimationBase> _onPressedVisibilityAnimation;
  platform::Ref<modules::ui::UIVisibilityAnimationBase> _onReleasedVisibilityAnimation;
  float _followThreshold = 1;
  float _followSpeedFactor = 1.5f;
  bool _shineWhileDragging = false;
  platform::Ref<platform::SceneObject> _shine;
  std::string _worldUILayerName = "WorldUI";
  std::function<void()> onPointerDown;
  std::function<void()> onPointerUp;

  void Initialize();
  void SetEnableJoystick(bool isEnabled) override;
  bool IsJoystickEnabled() const { return _isEnabled; }
  void SetJoystickFollow(bool enabled) { _shouldFollowPointer = enabled; }
  virtual bool ShouldFollowPointer() const { return _shouldFollowPointer; }
  bool IsPointerDown() const { return _isPointerDown; }
  platform::Vec2 JoystickInput() const { return _joystickInput; }
  float JoystickRadius() const;
  void Tick(float deltaTime);
  void Dispose();
  // The world-UI object that holds the current touch, or none.
  platform::SceneObject* WorldUIObject() const { return _worldUIObject.Get(); }

  void OnPointerDown(platform::ui::PointerEventData& eventData) override;
  void OnPointerUp(platform::ui::PointerEventData& eventData) override;
  void OnPointerEnter(platform::ui::PointerEventData& eventData) override;
  void OnPointerExit(platform::ui::PointerEventData& eventData) override;
  void OnBeginDrag(platform::ui::PointerEventData& eventData) override;
  void OnDrag(platform::ui::PointerEventData& eventData) override;
  void OnEndDrag(platform::ui::PointerEventData& eventData) override;

  static void Describe(platform::serial::Fields<JoystickPositionBehaviour>& f);

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  enum class PointerEvent { Down, Up, Enter, Exit, BeginDrag, Drag, EndDrag };

  platform::ui::RectTransform* Joystick() const;
  bool ToParentLocal(const platform::Vec2& screenPoint, const platform::Camera* camera, platform::Vec2& local) const;
  void ComputeInput(const platform::Vec2& screenPoint, const platform::Camera* camera);
  void Press(platform::ui::PointerEventData& eventData);
  void Release(platform::ui::PointerEventData& eventData);
  void SetUpPress();
  void SetUpRelease();
  // Plays the hide of `animation` unless a hide is running, then `setUp`, then its show.
  void PlayVisibility(modules::ui::UIVisibilityAnimationBase& animation, void (JoystickPositionBehaviour::*setUp)());
  void SetAlpha(float alpha);
  void WriteMove(const platform::Vec2& value);
  bool PassedToWorldUI(platform::ui::PointerEventData& eventData, PointerEvent kind);
  static void Send(platform::SceneObject* target, platform::ui::PointerEventData& eventData, PointerEvent kind);

  bool _shouldFollowPointer = true;
  bool _isEnabled = true;
  bool _isPointerDown = false;
  bool _isHiding = false;
  bool _initialized = false;
  platform::Vec2 _defaultAnchorPos{0};
  platform::Vec2 _joystickInput{0};
  platform::Vec2 _followEndAnchorPos{0};
  // The press being set up, kept for the set-up that runs after a hide.
  platform::Vec2 _pressPosition{0};
  platform::Ref<platform::Camera> _pressCamera;
  platform::Ref<platform::ui::RectTransform> _parentRectTransform;
  platform::tween::Sequence _visibilitySequence;
  int _worldUILayerIndex = -1;
  platform::Ref<platform::SceneObject> _worldUIObject;
  platform::Ref<platform::ui::BaseRaycaster> _worldUIObjectRaycaster;
  std::vector<platform::ui::RaycastResult> _hits;
};

// On the joystick's canvas: switches the touch area on and off.
class JoystickDisabler : public platform::Component, public IJoystickInteraction {
 public:
  platform::Ref<platform::SceneObject> _joystickRaycastObject;

  void Enable() override;
  void Disable() override;
  bool IsInteractive() const { return _interactive; }

  static void Describe(platform::serial::Fields<JoystickDisabler>& f);

 private:
  bool _interactive = true;
};

}  // namespace game
