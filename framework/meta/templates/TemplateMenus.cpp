/*
 * Gives the template's menus their show and hide sequences and routes button events to the video
 * ads. ExampleMainMenu animates its canvas group, while InstantMenu returns empty sequences, so
 * there is nothing to wait for. Core::MainMenu picks up the ad system on injection and receives
 * its button clicks as event names; without an ad system the video button does nothing.
 */
#include "framework/meta/templates/TemplateMenus.h"

#include "framework/kernel/ui/UIAnimations.h"
#include "framework/services/ads/VideoAdSystem.h"
#include "platform/di/Container.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace framework {

using platform::tween::Sequence;

void ExampleMainMenu::Describe(platform::serial::Fields<ExampleMainMenu>& f) { f.Base<Game::UI::Menu>(); }

Sequence ExampleMainMenu::ShowInternal() {
  platform::ui::CanvasGroup* group = GetCanvasGroup();
  auto* rect = dynamic_cast<platform::ui::RectTransform*>(&GetTransform());
  if (!group || !rect) return platform::tween::NewSequence();
  // The resting height is read at each show and is also where the slide ends: with y = 40 the menu
  // starts at 140 and comes to rest at 40.
  const float y = rect->AnchoredPosition().y;
  return Game::UI::UIAnimations::AppearVertical(*group, y + SLIDE, y, ANIMATIONS_DURATION);
}

Sequence ExampleMainMenu::HideInternal() {
  platform::ui::CanvasGroup* group = GetCanvasGroup();
  if (!group) return platform::tween::NewSequence();
  return Game::UI::UIAnimations::DisappearVertical(*group, 0, SLIDE, ANIMATIONS_DURATION);
}

void ExampleMainMenu::ShowInstantlyInternal() {
  if (platform::ui::CanvasGroup* group = GetCanvasGroup()) group->alpha = 1;
}
void ExampleMainMenu::HideInstantlyInternal() {
  if (platform::ui::CanvasGroup* group = GetCanvasGroup()) group->alpha = 0;
}

Sequence InstantMenu::ShowInternal() { return platform::tween::NewSequence(); }
Sequence InstantMenu::HideInternal() { return platform::tween::NewSequence(); }

void SettingsMenu::Describe(platform::serial::Fields<SettingsMenu>& f) { f.Base<Game::UI::Menu>(); }

namespace Core {

void MainMenu::Describe(platform::serial::Fields<MainMenu>& f) { f.Base<Game::UI::Menu>(); }

void MainMenu::Inject(platform::di::Container& container) {
  Menu::Inject(container);
  // A reference that is already set wins over the container. An unbound ad system just leaves it
  // empty.
  if (!_videoAds.Get())
    if (auto ads = container.TryResolve<VideoAdSystem>()) _videoAds = ads.get();
}

bool MainMenu::OnEvent(const std::string& name, const std::string& argument) {
  if (name == "OnVideoAdsButtonClick") {
    OnVideoAdsButtonClick();
    return true;
  }
  if (name == "OnSalesButtonClicked") {
    OnSalesButtonClicked();
    return true;
  }
  // Names not handled here go on to the base menu, whose answer is returned.
  return Menu::OnEvent(name, argument);
}

void MainMenu::OnVideoAdsButtonClick() {
  if (VideoAdSystem* ads = _videoAds.Get()) ads->ShowVideo(VIDEO_CONTEXT, nullptr);
}

}  // namespace Core

}  // namespace framework
