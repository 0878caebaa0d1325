/*
 * Shows a menu of nine buttons and hands a click on any of them to one framework service. Inject
 * looks the services up and leaves a field null when its service is missing, so a handler whose
 * service is absent does nothing. The BINDINGS table pairs a button with its handler, and the
 * initialize, dispose and subscribe hooks walk this table instead of naming the buttons.
 * Subscribing stores the connections in _clicks under the table's index, and unsubscribing
 * disposes them.
 */
#include "framework/meta/templates/ExampleNavigationMenu.h"

#include "framework/kernel/ui/UIAnimations.h"
#include "framework/kernel/ui/UISystem.h"
#include "framework/meta/templates/ExampleUISystem.h"
#include "framework/server/goals/IProgressGoalsSystem.h"
#include "framework/services/ads/VideoAdSystem.h"
#include "framework/services/analytics/AppsFlyerAnalyticsProvider.h"
#include "framework/services/help/IHelpSystem.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"

namespace framework {

using Self = ExampleNavigationMenu;

// The row count must stay 9 here, in the header and in _clicks. A tenth row fails to compile, but
// with eight rows the ninth would hold null member pointers, and applying those to this is
// undefined.
const Self::Binding Self::BINDINGS[9] = {
    {&Self::gachaButton, &Self::OnGachaButtonClicked},
    {&Self::salesButton, &Self::OnSalesButtonClicked},
    {&Self::helpButton, &Self::OnHelpButtonClick},
    {&Self::sendGoalButton, &Self::OnSendGoalClicked},
    {&Self::sendVideoButton, &Self::OnVideoViewClick},
    {&Self::printAdditionalData, &Self::OnPrintAdditionalData},
    {&Self::watchRewardedButton, &Self::OnRewardedClicked},
    {&Self::watchInterstitialButton, &Self::OnInterstitialClicked},
    {&Self::watchBannerButton, &Self::OnBannerClicked},
};

// The quoted names are written out separately from the members, so renaming a member does not
// rename its entry. A new button needs an entry here as well as a row in BINDINGS.
void Self::Describe(platform::serial::Fields<Self>& f) {
  f.Base<Game::UI::Menu>();
  f("gachaButton", &Self::gachaButton)("salesButton", &Self::salesButton)("helpButton", &Self::helpButton)(
      "sendGoalButton", &Self::sendGoalButton)("sendVideoButton", &Self::sendVideoButton)(
      "printAdditionalData", &Self::printAdditionalData)("watchRewardedButton", &Self::watchRewardedButton)(
      "watchInterstitialButton", &Self::watchInterstitialButton)("watchBannerButton", &Self::watchBannerButton);
}

void Self::Inject(platform::di::Container& container) {
  Menu::Inject(container);
  // Only the template's own screen system can show the gacha and sales menus.
  if (auto system = container.TryResolve<Game::UI::UISystem>()) _uiSystem = dynamic_cast<ExampleUISystem*>(system.get());
  _help = container.TryResolve<IHelpSystem>();
  _goals = container.TryResolve<IProgressGoalsSystem>();
  // The ad system and the screen system are kept as Ref from a raw pointer, so the menu does not
  // share their ownership. The other three services are held by shared_ptr.
  if (auto ads = container.TryResolve<VideoAdSystem>()) _videoAds = ads.get();
  _attribution = container.TryResolve<AppsFlyerAnalyticsProvider>();
}

void Self::InitializeInternal() {
  for (const Binding& b : BINDINGS)
    if (ButtonBase* button = (this->*b.button).Get()) button->Initialize();
}

void Self::DisposeInternal() {
  for (const Binding& b : BINDINGS)
    if (ButtonBase* button = (this->*b.button).Get()) button->Dispose();
}

// Runs over indices rather than rows because the connection must land in the same slot as its
// binding. A button that is not assigned is skipped and its slot in _clicks keeps its default
// connection.
void Self::SubscribeToEventsInternal() {
  for (size_t i = 0; i < std::size(BINDINGS); ++i) {
    ButtonBase* button = (this->*BINDINGS[i].button).Get();
    if (!button) continue;
    // Copied out of the table so that the lambda captures the member pointer by value. It also
    // captures this, so the connection must be disposed before the menu goes away.
    auto handler = BINDINGS[i].handler;
    _clicks[i] = button->onClick.AddListener([this, handler] { (this->*handler)(); });
  }
}

void Self::UnSubscribeToEventsInternal() {
  for (platform::Connection& click : _clicks) click.Dispose();
}

// Without a canvas group there is nothing to fade, and an empty sequence is returned so that the
// caller still gets one.
platform::tween::Sequence Self::ShowInternal() {
  platform::ui::CanvasGroup* group = GetCanvasGroup();
  return group ? Game::UI::UIAnimations::FadeIn(*group, ANIMATIONS_DURATION) : platform::tween::NewSequence();
}
platform::tween::Sequence Self::HideInternal() {
  platform::ui::CanvasGroup* group = GetCanvasGroup();
  return group ? Game::UI::UIAnimations::FadeOut(*group, ANIMATIONS_DURATION) : platform::tween::NewSequence();
}
// Sets the final alpha directly, with no tween; without a canvas group it changes nothing.
void Self::ShowInstantlyInternal() {
  if (platform::ui::CanvasGroup* group = GetCanvasGroup()) group->alpha = 1;
}
void Self::HideInstantlyInternal() {
  if (platform::ui::CanvasGroup* group = GetCanvasGroup()) group->alpha = 0;
}

void Self::OnGachaButtonClicked() {
  if (ExampleUISystem* system = _uiSystem.Get()) system->ShowGachaMenu();
}
void Self::OnSalesButtonClicked() {
  if (ExampleUISystem* system = _uiSystem.Get()) system->ShowSalesMenu();
}
void Self::OnHelpButtonClick() {
  if (_help) _help->ShowFAQS();
}
void Self::OnSendGoalClicked() {
  if (_goals) _goals->SendGoal(GOAL_ID);
}
// Reports through the goals system and never touches _videoAds, unlike the three handlers below.
void Self::OnVideoViewClick() {
  if (_goals) _goals->SendAdViewed(0, "");
}
void Self::OnPrintAdditionalData() {
  if (_attribution) _attribution->SetAdditionalData();
}

namespace {
std::string Said(bool value) { return value ? "True" : "False"; }
}  // namespace

void Self::OnRewardedClicked() {
  if (VideoAdSystem* ads = _videoAds.Get())
    ads->ShowVideo("", [](bool rewarded) {
      platform::Log::Info("#Video# Rewarded has shown, reward achieved? " + Said(rewarded) + " ");
    });
}
void Self::OnInterstitialClicked() {
  if (VideoAdSystem* ads = _videoAds.Get())
    ads->ShowInterstitial(
        "", [](bool shown) { platform::Log::Info("#Video# Interstitial has shown from menu? " + Said(shown)); });
}
// Works as a toggle. The state is asked from the ad system at the click and not remembered here:
// if a banner is showing the click hides it, otherwise it requests one at the bottom.
void Self::OnBannerClicked() {
  VideoAdSystem* ads = _videoAds.Get();
  if (!ads) return;
  if (ads->IsShowingBanner()) {
    ads->HideBanner();
    return;
  }
  ads->ShowBanner("", EBannerPosition::BOTTOM,
                  [](bool shown) { platform::Log::Info("#Video# Banner has shown from menu? " + Said(shown)); });
}

}  // namespace framework
