#pragma once
// The play menu's information popup about the win streak. It goes hidden → visible →
// hiding → hidden: a Show while it hides is ignored, and hiding plays the animator's
// "Close" state for the close clip's length before the popup switches off.
#include <functional>

#include "platform/core/Connection.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/media/AnimationClip.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Animator;
namespace ui {
class Button;
}
}  // namespace platform

namespace game {

class WinStreakInfoMenu : public platform::Component {
 public:
  platform::Ref<platform::ui::Button> _closeButton;
  platform::Ref<platform::Animator> _animator;
  platform::AnimationClip _closeClip;  // its length is the closing time
  platform::Ref<platform::SceneObject> _renderCamera;

  void Show();
  // onFinish runs once the popup is off; never when it was not visible.
  void Hide(std::function<void()> onFinish = nullptr);
  void OnCloseButtonClicked();
  void Initialize();

  bool IsInitialized() const { return _initialized; }
  bool IsVisible() const { return _isVisible; }
  bool IsHiding() const { return _isHiding; }

  static void Describe(platform::serial::Fields<WinStreakInfoMenu>& f);

 protected:
  void OnDisabled() override;

 private:
  platform::Routine Close(std::function<void()> onFinish);
  void SwitchOff();

  platform::Connection _closeClicked;
  platform::RoutineHandle _closing;
  bool _initialized = false;
  bool _isVisible = false;
  bool _isHiding = false;
};

}  // namespace game
