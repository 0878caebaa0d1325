#pragma once
// The first screen: it covers the start-up with a progress bar, the application's
// version, the player's user id and a loading tip that changes every few seconds. Its
// show animation tells the kernel when it has ended, like any loading screen; showing it
// does not reset the bar. The bar follows the start-up graph's progress and the load of
// the first scene, whichever has gone farther.
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "framework/kernel/boot/SceneModel.h"
#include "framework/kernel/data/UserModel.h"
#include "framework/kernel/ui/LoadingScreen.h"

namespace platform::ui {
class CanvasGroup;
class Text;
}  // namespace platform::ui

namespace framework {

class IMessageBus;
class Kernel;

class SplashScreen : public Game::UI::LoadingScreen {
 public:
  static constexpr float BOUNCINESS = 1.7f;
  static constexpr float ANIMATION_SECONDS = 0.2f;
  static constexpr float VERSION_SLIDE_X = -90;
  static constexpr int32_t FIRST_SCENE_ID = 1;
  static constexpr const char* TIP_KEY_PREFIX = "UI_TIP_";
  static constexpr const char* TIP_SHEET = "UI";

  platform::Ref<platform::ui::CanvasGroup> progressBarArea;
  platform::Ref<platform::ui::CanvasGroup> tipArea;
  platform::Ref<platform::ui::CanvasGroup> versionArea;
  platform::Ref<platform::ui::Text> downloadingText;  // authored, not read
  platform::Ref<platform::ui::Text> versionLabel;
  platform::Ref<platform::ui::Text> userIdLabel;
  platform::Ref<platform::ui::Text> tipLabel;
  int32_t tipsCount = 17;
  float secondsBetweenTips = 5;
  std::shared_ptr<UserModel> userModel;    // injected
  std::shared_ptr<IMessageBus> messageBus;  // injected, not read

  static void Describe(platform::serial::Fields<SplashScreen>& f);
  void Inject(platform::di::Container& container) override;

  // Enters the first scene, without a loading screen of the kernel's.
  void OnEnterButtonClick();
  // A tip drawn uniformly from 1 to tipsCount. The draws come from a generator of the
  // splash's own, seeded from the wall clock, so a cosmetic tip never shifts the game's
  // seeded random numbers.
  void ShowRandomTip();
  const std::shared_ptr<SceneModel>& SceneToEnter() const { return _sceneModel; }
  const std::string& TipKey() const { return _tipKey; }

 protected:
  void InitializeInternal() override;
  void SubscribeToEventsInternal() override {}
  void UnSubscribeToEventsInternal() override {}
  platform::tween::Sequence ShowInternal() override;
  platform::tween::Sequence HideInternal() override;
  void HideInstantlyInternal() override;
  void PreShow() override {}
  void OnFrame() override;

 private:
  void ChangeTip();

  platform::Ref<framework::Kernel> _kernel;
  std::shared_ptr<SceneModel> _sceneModel;
  float _secondsSinceLastTip = 0;
  std::string _tipKey;
  std::minstd_rand _tipRandom;
};

}  // namespace framework
