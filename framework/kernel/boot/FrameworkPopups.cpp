/*
 * Animates the two start-up popups and fills in or wires up their content. Showing and hiding
 * build a tween sequence from the popup's canvas group and the panel its subclass returns, so both
 * popups share one look. The login error is given its texts through SetData, while the update
 * popup takes its settings on injection and listens to its button between subscribing and
 * unsubscribing. Labels, panels and buttons left unset in the content are skipped.
 */
#include "framework/kernel/boot/FrameworkPopups.h"

#include <string>

#include "framework/kernel/ui/ButtonBase.h"
#include "framework/kernel/ui/UIAnimations.h"
#include "framework/server/ErrorCodes.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/SceneObject.h"
#include "platform/system/Application.h"
#include "platform/text/Localization.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace framework {

using Game::UI::UIAnimations;
using platform::tween::Sequence;

// Join runs the panel's scaling alongside the fade, so the whole takes 0.2 seconds rather than
// 0.4. With neither group set the sequence is returned empty.
Sequence FrameworkPopup::ShowInternal() {
  Sequence s = platform::tween::NewSequence();
  if (platform::ui::CanvasGroup* group = GetCanvasGroup()) s.Append(UIAnimations::FadeIn(*group, ANIMATION_SECONDS));
  if (platform::ui::CanvasGroup* content = ContentArea())
    s.Join(UIAnimations::BouncyScaleIn(*content, BOUNCINESS, ANIMATION_SECONDS));
  return s;
}

Sequence FrameworkPopup::HideInternal() {
  Sequence s = platform::tween::NewSequence();
  if (platform::ui::CanvasGroup* group = GetCanvasGroup()) s.Append(UIAnimations::FadeOut(*group, ANIMATION_SECONDS));
  if (platform::ui::CanvasGroup* content = ContentArea())
    s.Join(UIAnimations::BouncyScaleOut(*content, BOUNCINESS, ANIMATION_SECONDS));
  return s;
}

void LoginErrorPopup::Describe(platform::serial::Fields<LoginErrorPopup>& f) {
  f.Base<Game::UI::Menu>();
  f("errorCodeLabel", &LoginErrorPopup::errorCodeLabel)("errorMessageLabel", &LoginErrorPopup::errorMessageLabel)(
      "contentArea", &LoginErrorPopup::contentArea);
}

// ProxyError selects its own message and any other code the general one; the code itself is shown
// in both cases. The texts are looked up on each call, so a later language change needs another
// call.
void LoginErrorPopup::SetData(int32_t errorCode) {
  const platform::Localization& texts = platform::Localization::Shared();
  const char* key = errorCode == ErrorCodes::ProxyError ? PROXY_ERROR_KEY : LOGIN_ERROR_KEY;
  if (platform::ui::Text* message = errorMessageLabel.Get()) message->SetText(texts.GetText(key, SHEET));
  if (platform::ui::Text* code = errorCodeLabel.Get())
    code->SetText(platform::Localization::Format(texts.GetText(ERROR_FORMAT_KEY, SHEET), errorCode));
}

void NewVersionPopup::Describe(platform::serial::Fields<NewVersionPopup>& f) {
  f.Base<Game::UI::Menu>();
  f("contentArea", &NewVersionPopup::contentArea)("downloadButton", &NewVersionPopup::downloadButton);
}

void NewVersionPopup::Inject(platform::di::Container& container) {
  Menu::Inject(container);
  // Missing settings are tolerated here and reported when the button is pressed.
  _gameSettings = container.TryResolve<GameSettings>();
}

void NewVersionPopup::InitializeInternal() {
  if (ButtonBase* button = downloadButton.Get()) button->Initialize();
}

void NewVersionPopup::DisposeInternal() {
  if (ButtonBase* button = downloadButton.Get()) button->Dispose();
}

void NewVersionPopup::SubscribeToEventsInternal() {
  ButtonBase* button = downloadButton.Get();
  if (!button) return;
  // The listener holds a Ref instead of a raw pointer, so a click that arrives after the popup is
  // gone finds null and does nothing.
  platform::Ref<NewVersionPopup> self(this);
  _downloadListener = button->onClick.AddListener([self] {
    if (NewVersionPopup* popup = self.Get()) popup->OnDownloadButtonClicked();
  });
}

void NewVersionPopup::UnSubscribeToEventsInternal() {
  // Also runs when no button was set, in which case nothing was ever connected.
  _downloadListener.Dispose();
}

void NewVersionPopup::OnDownloadButtonClicked() {
  if (!_gameSettings) {
    platform::Log::Error("#UI# NewVersionPopup has no GameSettings: no store page to open");
    return;
  }
  platform::Application::OpenURL(_gameSettings->URL_GOOGLE_PLAY);
}

}  // namespace framework
