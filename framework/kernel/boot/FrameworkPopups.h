#pragma once
// The two popups of the start-up: the login error (a localised message and the error
// code) and the required update (a button to the store page). Their owner initializes
// and hides them at once, shows them with Show() and GainFocus(); they never hide
// themselves.
#include <cstdint>
#include <memory>

#include "framework/kernel/boot/GameSettings.h"
#include "framework/kernel/ui/Menu.h"
#include "platform/core/Connection.h"

namespace platform::ui {
class CanvasGroup;
class Text;
}  // namespace platform::ui

namespace framework {

class ButtonBase;

// Both popups fade in while their panel scales in with a bounce, and out the same way.
class FrameworkPopup : public Game::UI::Menu {
 public:
  static constexpr float ANIMATION_SECONDS = 0.2f;
  static constexpr float BOUNCINESS = 1.7f;

 protected:
  platform::tween::Sequence ShowInternal() override;
  platform::tween::Sequence HideInternal() override;
  void ShowInstantlyInternal() override {}
  void HideInstantlyInternal() override {}
  virtual platform::ui::CanvasGroup* ContentArea() const = 0;
};

class LoginErrorPopup : public FrameworkPopup {
 public:
  static constexpr const char* SHEET = "UI";
  static constexpr const char* PROXY_ERROR_KEY = "UI_PROXY_ERROR";
  static constexpr const char* LOGIN_ERROR_KEY = "UI_LOGIN_ERROR_MESSAGE";
  static constexpr const char* ERROR_FORMAT_KEY = "UI_LOGIN_ERROR_FORMAT";

  platform::Ref<platform::ui::Text> errorCodeLabel;
  platform::Ref<platform::ui::Text> errorMessageLabel;
  platform::Ref<platform::ui::CanvasGroup> contentArea;

  static void Describe(platform::serial::Fields<LoginErrorPopup>& f);
  void SetData(int32_t errorCode);

 protected:
  void InitializeInternal() override {}
  void DisposeInternal() override {}
  void SubscribeToEventsInternal() override {}
  void UnSubscribeToEventsInternal() override {}
  platform::ui::CanvasGroup* ContentArea() const override { return contentArea.Get(); }
};

class NewVersionPopup : public FrameworkPopup {
 public:
  platform::Ref<platform::ui::CanvasGroup> contentArea;
  platform::Ref<ButtonBase> downloadButton;
  std::shared_ptr<GameSettings> _gameSettings;  // injected

  static void Describe(platform::serial::Fields<NewVersionPopup>& f);
  void Inject(platform::di::Container& container) override;
  // Opens the store page of GameSettings.URL_GOOGLE_PLAY.
  void OnDownloadButtonClicked();

 protected:
  void InitializeInternal() override;
  void DisposeInternal() override;
  void SubscribeToEventsInternal() override;
  void UnSubscribeToEventsInternal() override;
  platform::ui::CanvasGroup* ContentArea() const override { return contentArea.Get(); }

 private:
  platform::Connection _downloadListener;
};

}  // namespace framework
