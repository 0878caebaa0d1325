#pragma once
// The face of the module's menu stack that other parts may inject: the UI camera and
// container of the module's canvas, and the stack's operations by menu id.
#include <string_view>

#include "platform/tween/Tween.h"

namespace platform {
class Camera;
}
namespace platform::ui {
class RectTransform;
}

namespace modules::ui {

class IMenuController;

class IUISystemBase {
 public:
  virtual ~IUISystemBase() = default;

  // The world camera of the module's main canvas; none for an overlay canvas.
  virtual platform::Camera* UICamera() const = 0;
  // The root of the module's UI.
  virtual platform::ui::RectTransform* UIContainer() const = 0;
  virtual void Initialize() = 0;
  virtual void Dispose() = 0;
  virtual platform::tween::Sequence ShowMenu(std::string_view menuIdentifier) = 0;
  virtual platform::tween::Sequence HideMenu(std::string_view menuIdentifier) = 0;
  virtual void Tick(float deltaTime) = 0;

  // The controller registered under id when it is a CASTED_MENU_CONTROLLER; else none.
  template <class CASTED_MENU_CONTROLLER>
  CASTED_MENU_CONTROLLER* FindController(std::string_view id) const {
    return dynamic_cast<CASTED_MENU_CONTROLLER*>(FindRegisteredController(id));
  }

 protected:
  virtual IMenuController* FindRegisteredController(std::string_view id) const = 0;
};

}  // namespace modules::ui
