#pragma once
// The template game's small screens and placeholders: a main menu that slides in, the
// core main menu with a rewarded-video button, a settings screen, and two components
// that do nothing yet.
#include <string>

#include "framework/kernel/ui/Menu.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Gui.h"

namespace framework {

class VideoAdSystem;

// Slides in from 100 units above its place while fading in; slides back up to hide.
class ExampleMainMenu : public Game::UI::Menu {
 public:
  static constexpr float ANIMATIONS_DURATION = 0.2f;
  static constexpr float SLIDE = 100;
  static void Describe(platform::serial::Fields<ExampleMainMenu>& f);

 protected:
  void InitializeInternal() override {}
  void DisposeInternal() override {}
  void SubscribeToEventsInternal() override {}
  void UnSubscribeToEventsInternal() override {}
  platform::tween::Sequence ShowInternal() override;
  platform::tween::Sequence HideInternal() override;
  void ShowInstantlyInternal() override;
  void HideInstantlyInternal() override;
};

// A screen shown and hidden in the same frame, with no hooks of its own.
class InstantMenu : public Game::UI::Menu {
 protected:
  void InitializeInternal() override {}
  void DisposeInternal() override {}
  void SubscribeToEventsInternal() override {}
  void UnSubscribeToEventsInternal() override {}
  platform::tween::Sequence ShowInternal() override;
  platform::tween::Sequence HideInternal() override;
  void ShowInstantlyInternal() override {}
  void HideInstantlyInternal() override {}
};

// The bare screen of the settings.
class SettingsMenu : public InstantMenu {
 public:
  static void Describe(platform::serial::Fields<SettingsMenu>& f);
};

namespace Core {

class MainMenu : public InstantMenu {
 public:
  static constexpr const char* VIDEO_CONTEXT = "MAIN_MENU";
  static void Describe(platform::serial::Fields<MainMenu>& f);
  void Inject(platform::di::Container& container) override;
  bool OnEvent(const std::string& name, const std::string& argument) override;

  void OnVideoAdsButtonClick();
  void OnSalesButtonClicked() {}

 private:
  platform::Ref<VideoAdSystem> _videoAds;
};

}  // namespace Core

// Takes the name of a game event and does nothing with it yet.
class UINotificationController : public platform::Component {
 public:
  static void Describe(platform::serial::Fields<UINotificationController>&) {}
  void OnGameEvent(const std::string&) {}
};

// Its GUI pass draws nothing yet.
class GameTemplateMenu : public platform::ui::GuiBehaviour {
 public:
  static void Describe(platform::serial::Fields<GameTemplateMenu>&) {}
  void OnGui() override {}
};

}  // namespace framework
