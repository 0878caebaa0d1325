#pragma once
// The level-lost panel. It first offers a continue for the price in coins; declined, or
// when the purse cannot pay, it shows the finish view with the coin count-out and leads
// back to the menu. The price is taken when the "hide" state of a paid continue ends,
// and the HUD's chosen action runs once, then.
#include <functional>

#include "game/gameplay/hud/MenuRewardCoinsAnimator.h"
#include "platform/core/Connection.h"
#include "platform/core/Math.h"

namespace platform::ui {
class Image;
}

namespace game {

class LoseMenu : public RewardCoinsPanel {
 public:
  platform::Ref<platform::ui::Button> _retryButton;
  platform::Ref<platform::ui::Button> _finishButton;
  platform::Ref<platform::ui::Image> _continueButtonImage;
  platform::Ref<platform::ui::Text> _continueButtonLabel;
  std::string _continueButtonGrayscaleMaterial;
  platform::Color _continueTextEnabledColor = platform::Color::White();
  platform::Color _continueTextDisabledColor = platform::Color::White();
  platform::Ref<platform::ui::Text> _retryCoinsText;
  platform::Ref<platform::SceneObject> _retryContainer;
  platform::Ref<platform::SceneObject> _finishContainer;

  void Initialize();
  void Show(std::function<void()> onContinue, std::function<void()> onRetry, bool showRetry);
  void OnRetry();
  void OnFinish();
  void OnGoToMenu();
  void UpdateContinueButtonState();
  void OnAnimationStateExit(const std::string& state) override;

  bool IsRetryOffered() const { return _shown && _retryOffered; }
  bool IsFinishShown() const { return _shown && _finishShown; }
  static int ContinuePrice();
  static bool CanPay();

  static void Describe(platform::serial::Fields<LoseMenu>& f);

 protected:
  void OnDestroyed() override;

 private:
  std::function<void()> _onContinue;
  std::function<void()> _onRetry;
  bool _isRetry = false;
  bool _retryOffered = false;
  bool _finishShown = false;
  platform::Connection _listeners[3];
};

}  // namespace game
