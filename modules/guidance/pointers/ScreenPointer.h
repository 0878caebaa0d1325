#pragma once
// The screen hand, on a canvas of either kind: placed in canvas units from the canvas
// centre (its anchors at the centre), mirrored on the right half, and shown through the
// animator's "IsVisible", "IsStatic" and "IsDynamic". Showing it while it is visible
// hides it first and shows it at the new place half a second later.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths
#include "platform/serial/Serial.h"
#include "platform/tween/Tween.h"

namespace platform {
class Animator;
class Camera;
namespace ui {
class Canvas;
class RectTransform;
}  // namespace ui
}  // namespace platform

namespace modules::guidance {

class ScreenPointer : public platform::Component {
 public:
  static constexpr const char* VISIBLE_HASH = "IsVisible";
  static constexpr const char* STATIC_HASH = "IsStatic";
  static constexpr const char* DYNAMIC_HASH = "IsDynamic";
  static constexpr const char* SEQUENCE_ID = "UI";
  static constexpr float HIDE_BEFORE_MOVE_SECONDS = 0.5f;

  platform::Ref<platform::Animator> _pointer;  // the hand; its object has the hand's rect
  platform::Ref<platform::ui::Canvas> _canvas;

  static void Describe(platform::serial::Fields<ScreenPointer>& f);

  void Initialize();
  // At the centre of the element's rect, shifted by offset (canvas units).
  void ShowPointerOver(platform::ui::RectTransform* element, const platform::Vec2& offset, bool isStatic,
                       std::function<void()> callback);
  void ShowPointerAt(const platform::Vec2& position, bool isStatic, std::function<void()> callback);
  void Hide();
  // Kills the running show sequence; its steps and callback are dropped.
  void KillSequence();
  static bool IsOnRight(const platform::Vec2& position) { return position.x > 0; }
  // A world position as canvas units from the canvas centre.
  platform::Vec2 ConvertWorldToCanvasPoint(const platform::Vec3& world) const;

  platform::ui::RectTransform* HandRect() const { return _rect.Get(); }

 private:
  platform::Ref<platform::ui::RectTransform> _canvasRect;
  platform::Ref<platform::ui::RectTransform> _rect;
  platform::Ref<platform::Camera> _uiCamera;
  platform::tween::Sequence _sequence;
};

}  // namespace modules::guidance
