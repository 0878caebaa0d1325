#pragma once
// The retry panel: two booster buttons to take into the retried level and the retry
// button. The button's action is left to the panel's owner; on its own a tap does nothing.
#include "platform/core/Connection.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform::ui {
class Button;
}

namespace game {

class SingleBoosterWidget;

class RetryMenu : public platform::Component {
 public:
  platform::Ref<SingleBoosterWidget> _booster1;
  platform::Ref<SingleBoosterWidget> _booster2;
  platform::Ref<platform::ui::Button> _retryButton;

  // Binds the retry button; a second call binds it anew, not twice.
  void Initialize();
  void OnRetryButtonClicked() {}

  static void Describe(platform::serial::Fields<RetryMenu>& f);

 private:
  platform::Connection _retryClick;
};

}  // namespace game
