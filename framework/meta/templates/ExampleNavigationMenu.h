/*
 * Declares a menu that is driven by hooks overridden from Game::UI::Menu. The button fields are
 * the data, the On... methods are the actions, and the private Binding table joins the two through
 * member pointers. Services arrive through Inject and are kept in private fields that may be null.
 */
#pragma once
// The template game's menu of service tests: the gacha and sales menus, help, progress
// goals, the three kinds of video ads and the attribution data, a button each.
#include <memory>

#include "framework/kernel/ui/ButtonBase.h"
#include "framework/kernel/ui/Menu.h"
#include "platform/core/Connection.h"
#include "platform/engine/Ref.h"

namespace framework {

class AppsFlyerAnalyticsProvider;
class ExampleUISystem;
class IHelpSystem;
class IProgressGoalsSystem;
class VideoAdSystem;

class ExampleNavigationMenu : public Game::UI::Menu {
 public:
  static constexpr float ANIMATIONS_DURATION = 0.2f;
  static constexpr const char* GOAL_ID = "CORE_GOAL";

  // Any of these may be left unassigned: the hooks test the reference before using the button.
  platform::Ref<ButtonBase> gachaButton, salesButton, helpButton, sendGoalButton, sendVideoButton,
      printAdditionalData, watchRewardedButton, watchInterstitialButton, watchBannerButton;
  static void Describe(platform::serial::Fields<ExampleNavigationMenu>& f);
  void Inject(platform::di::Container& container) override;

  void OnGachaButtonClicked();
  void OnSalesButtonClicked();
  void OnHelpButtonClick();
  void OnSendGoalClicked();
  void OnVideoViewClick();
  void OnPrintAdditionalData();
  void OnRewardedClicked();
  void OnInterstitialClicked();
  void OnBannerClicked();

 protected:
  void InitializeInternal() override;
  void DisposeInternal() override;
  void SubscribeToEventsInternal() override;
  void UnSubscribeToEventsInternal() override;
  platform::tween::Sequence ShowInternal() override;
  platform::tween::Sequence HideInternal() override;
  void ShowInstantlyInternal() override;
  void HideInstantlyInternal() override;

 private:
  // Member pointers rather than plain pointers, so one static table serves any instance; they are
  // applied to this when a hook runs.
  struct Binding {
    platform::Ref<ButtonBase> ExampleNavigationMenu::*button;
    void (ExampleNavigationMenu::*handler)();
  };
  static const Binding BINDINGS[9];

  platform::Ref<ExampleUISystem> _uiSystem;
  std::shared_ptr<IHelpSystem> _help;
  std::shared_ptr<IProgressGoalsSystem> _goals;
  platform::Ref<VideoAdSystem> _videoAds;
  std::shared_ptr<AppsFlyerAnalyticsProvider> _attribution;
  // Parallel to BINDINGS: entry i is the click connection of row i, so both arrays must have the
  // same length.
  platform::Connection _clicks[9];
};

}  // namespace framework
