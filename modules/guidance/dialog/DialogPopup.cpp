/*
 * Drives the dialog popup: fading it in and out, swapping its lines, and passing other calls on to
 * the current message widget, the portraits and the extra image. Show, Hide and ShowMessage each
 * build a tween sequence kept in _showSequence, and starting one first completes the one before.
 * While _isChangingVisibility is set, clicks on the background are ignored. The extra image runs
 * apart from this, as a queue advanced by the animator's finished event. Initialize has to come
 * before the rest, as it picks the current widget.
 */
#include "modules/guidance/dialog/DialogPopup.h"

#include <algorithm>

#include "framework/kernel/ui/UIAnimations.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/media/Animator.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"

namespace modules::guidance {

namespace tw = platform::tween;
using framework::Game::UI::UIAnimations;
using platform::Ref;

void DialogPopupExtraImageContent::Describe(platform::serial::Fields<DialogPopupExtraImageContent>& f) {
  f("_image", &DialogPopupExtraImageContent::_image)("_animator", &DialogPopupExtraImageContent::_animator);
}

void DialogPopupExtraImageContent::Inject(platform::di::Container& container) {
  _assets = container.TryResolve<framework::IAssetProvider>();
}

void DialogPopupExtraImageContent::Initialize() {
  _animating = false;
  _visible = false;
  _queue.clear();
}

// The name of the sprite found replaces the requested one. With no asset provider, or when nothing
// is found, the requested name is used as it is.
void DialogPopupExtraImageContent::ShowExtraImage(const std::string& imageName) {
  std::string sprite = imageName;
  if (_assets) {
    auto found = _assets->ProvideResourceByName<platform::Sprite>(imageName, false, framework::CleanType::ON_EXIT_SCENE);
    if (found) sprite = found->name;
    else platform::Log::Error("'" + Owner().Path() + "': no image '" + imageName + "'");
  }
  ShowSprite(sprite);
}

// One image is on screen at a time. With A, B and C asked for in a row, A is displayed and the
// others queue; when A's show ends it is hidden, when that ends B is displayed, and so on until C,
// which stays.
void DialogPopupExtraImageContent::ShowSprite(const std::string& sprite) {
  if (!_queue.empty() || _animating) {
    _queue.push_back(sprite);
    return;
  }
  if (_visible) {
    // Queued before hiding starts, so that OnAnimationFinished finds it and displays it once the
    // old image is gone.
    _queue.push_back(sprite);
    StartHide();
    return;
  }
  Display(sprite);
}

void DialogPopupExtraImageContent::Display(const std::string& sprite) {
  if (auto* image = _image.Get()) image->sprite = sprite;
  _animating = true;
  if (auto* animator = _animator.Get()) animator->SetTrigger("Show");
}

void DialogPopupExtraImageContent::StartHide() {
  _animating = true;
  if (auto* animator = _animator.Get()) animator->SetTrigger("Hide");
}

// Acts only on an image that is fully shown and at rest; during an animation the call does
// nothing.
void DialogPopupExtraImageContent::HideExtraImage() {
  if (!_animating && _visible) StartHide();
}

// _visible changes only here, at the end of an animation, so on entry it tells which one ended:
// true means a hide, false a show.
void DialogPopupExtraImageContent::OnAnimationFinished() {
  _animating = false;
  if (_visible) {
    _visible = false;
    if (!_queue.empty()) {
      // Shown at once: going through the queue again would put it behind the rest.
      std::string next = std::move(_queue.front());
      _queue.pop_front();
      Display(next);
    }
  } else {
    _visible = true;
    if (!_queue.empty()) StartHide();
  }
}

// Both the Show and the Hide animation must raise this event. Until it arrives _animating stays
// true and further images only join the queue.
bool DialogPopupExtraImageContent::OnEvent(const std::string& name, const std::string&) {
  if (name != ANIMATION_FINISHED_EVENT) return false;
  OnAnimationFinished();
  return true;
}

void DialogPopup::Describe(platform::serial::Fields<DialogPopup>& f) {
  f("_canvasGroup", &DialogPopup::_canvasGroup)("_lineContainer", &DialogPopup::_lineContainer)(
      "_backgroundButton", &DialogPopup::_backgroundButton)("_arrow", &DialogPopup::_arrow)(
      "_messageWidgets", &DialogPopup::_messageWidgets)("_charactersContent", &DialogPopup::_charactersContent)(
      "_extraImageContent", &DialogPopup::_extraImageContent);
}

// The widgets and contents are initialised before HideInstantly, which already clears the
// portraits and hides the current widget. The popup therefore starts inactive.
void DialogPopup::Initialize() {
  for (const auto& widget : _messageWidgets)
    if (DialogMessageWidget* w = widget.Get()) w->Initialize();
  SetMessageWidget(0);
  if (auto* characters = _charactersContent.Get()) characters->Initialize();
  if (auto* extra = _extraImageContent.Get()) extra->Initialize();
  HideInstantly();
}

// The click listener and the running sequence go first, so neither can drive widgets that are
// being disposed.
void DialogPopup::Dispose() {
  ListenToBackground(false);
  _showSequence.Kill();
  if (auto* extra = _extraImageContent.Get()) extra->Dispose();
  if (auto* characters = _charactersContent.Get()) characters->Dispose();
  for (const auto& widget : _messageWidgets)
    if (DialogMessageWidget* w = widget.Get()) w->Dispose();
}

// The popup's own events have no subscriptions of their own to make.
void DialogPopup::SubscribeToEvents() {}
void DialogPopup::UnSubscribeToEvents() {}

void DialogPopup::SetMessageWidget(int index) {
  if (_messageWidgets.empty()) {
    platform::Log::Error("Error.No character message widgets defined. Assign a least one in DialogPopup.");
    return;
  }
  // Out-of-range types fall to the nearest widget: with three widgets, 5 gives 2 and -1 gives 0.
  // The empty list must be ruled out before this, as std::clamp is undefined when the upper bound,
  // here -1, is below the lower.
  index = std::clamp(index, 0, static_cast<int>(_messageWidgets.size()) - 1);
  _currentWidget = _messageWidgets[static_cast<size_t>(index)];
  // Whether the popup takes clicks depends on the widget chosen, so this is redone at each change
  // of widget.
  if (auto* g = _canvasGroup.Get(); g && _currentWidget) {
    g->interactable = _currentWidget->IsInteractable();
    g->blocksRaycasts = _currentWidget->IsInteractable();
  }
}

// A sequence still running is completed, not killed as in Dispose, before the new one takes its
// place, so two never animate the popup at once.
tw::Sequence DialogPopup::NewShowSequence() {
  if (_showSequence.IsActive()) _showSequence.Complete();
  _showSequence = tw::NewSequence();
  return _showSequence;
}

// Asking twice to listen adds no second listener, so one click does not continue twice.
void DialogPopup::ListenToBackground(bool listen) {
  platform::ui::Button* button = _backgroundButton.Get();
  if (listen && !_backgroundListener.Active() && button) {
    Ref<DialogPopup> self(this);
    _backgroundListener = button->onClick.AddListener([self] {
      if (DialogPopup* popup = self.Get()) popup->OnContinueButtonClicked();
    });
  } else if (!listen) {
    _backgroundListener.Dispose();
  }
}

void DialogPopup::Show(std::function<void()> onComplete) {
  // During a hide _isVisible is still true, hence the second test: without it, Show would report
  // success at once and the popup would then vanish.
  if (_isVisible && !_hiding) {
    if (onComplete) onComplete();
    return;
  }
  tw::Sequence s = NewShowSequence();
  Ref<DialogPopup> self(this);
  // Alpha is zeroed as the object is activated, so it does not flash at full opacity before the
  // fade.
  s.AppendCallback([self] {
    DialogPopup* p = self.Get();
    if (!p) return;
    p->_hiding = false;
    p->_isChangingVisibility = true;
    p->Owner().SetActive(true);
    if (auto* g = p->_canvasGroup.Get()) g->alpha = 0;
  });
  if (auto* g = _canvasGroup.Get()) s.Append(platform::ui::Fade(*g, 1, 0.15f));
  // Appended, so the widget enters after the fade; in Hide the fade is joined and runs alongside
  // the widget's exit.
  if (auto* w = _currentWidget.Get()) s.Append(w->Show());
  s.OnComplete([self, onComplete = std::move(onComplete)] {
    DialogPopup* p = self.Get();
    if (!p) return;
    p->_hiding = false;
    p->_isVisible = true;
    p->_isChangingVisibility = false;
    p->ListenToBackground(true);
    if (onComplete) onComplete();
  });
}

void DialogPopup::Hide(std::function<void()> onFinished) {
  tw::Sequence s = NewShowSequence();
  Ref<DialogPopup> self(this);
  s.AppendCallback([self] {
    if (DialogPopup* p = self.Get()) {
      p->_hiding = true;
      p->_isChangingVisibility = true;
    }
  });
  if (auto* w = _currentWidget.Get()) s.Append(w->Hide());
  if (auto* g = _canvasGroup.Get()) s.Join(platform::ui::Fade(*g, 0, 0.15f));
  // The flags are settled and the object is inactive before _onClose and then onFinished run, so
  // their handlers see a hidden popup.
  s.OnComplete([self, onFinished = std::move(onFinished)] {
    DialogPopup* p = self.Get();
    if (!p) return;
    p->_hiding = false;
    p->_isVisible = false;
    p->_isChangingVisibility = false;
    if (auto* w = p->_currentWidget.Get()) w->ResetOriginalPosition();
    if (auto* characters = p->_charactersContent.Get()) characters->ClearAll();
    p->Owner().SetActive(false);
    p->ListenToBackground(false);
    p->_onClose.Invoke();
    if (onFinished) onFinished();
  });
}

// The colours change at once, the text only when the old line has faded out. With a line showing,
// clicks are ignored for 0.2 + 0.2 = 0.4 seconds; with a transparent container the fade-out is
// skipped and it is 0.2.
void DialogPopup::ShowMessage(const DialogMessageData& message, const std::optional<DialogTitleData>& title) {
  DialogMessageWidget* widget = _currentWidget.Get();
  if (widget) widget->SetColors(message.colorCode);
  tw::Sequence s = NewShowSequence();
  Ref<DialogPopup> self(this);
  s.AppendCallback([self] {
    if (DialogPopup* p = self.Get()) p->_isChangingVisibility = true;
  });
  platform::ui::CanvasGroup* line = _lineContainer.Get();
  if (line && line->alpha > 0) s.Append(UIAnimations::FadeOut(*line, 0.2f));
  // The widget is looked up again here because the box may have changed since the call.
  s.AppendCallback([self, message, title] {
    DialogPopup* p = self.Get();
    DialogMessageWidget* w = p ? p->_currentWidget.Get() : nullptr;
    if (!w) return;
    // Typing is a sequence of its own, not appended to this one, so clicks are accepted again
    // after the fade-in even while the text is still being typed.
    tw::Sequence typing = w->ShowLine(message, title, message.textSpeed());
    typing.OnComplete([self] {
      if (DialogPopup* popup = self.Get()) popup->_onLineFinishedDisplaying.Invoke();
    });
  });
  if (line) s.Append(UIAnimations::FadeIn(*line, 0.2f));
  s.AppendCallback([self] {
    if (DialogPopup* p = self.Get()) p->_isChangingVisibility = false;
  });
}

void DialogPopup::ShowMessage(const DialogMessageData& message, const std::optional<DialogTitleData>& title,
                              const DialogBoxData& boxData) {
  // The box comes first, because ShowMessage colours whichever widget is current.
  SetDialogBoxData(boxData);
  ShowMessage(message, title);
}

// A click does not dismiss the line by itself: _onLineDismissed is raised only when the widget
// calls back.
void DialogPopup::OnContinueButtonClicked() {
  if (_isChangingVisibility) return;
  DialogMessageWidget* widget = _currentWidget.Get();
  if (!widget) return;
  Ref<DialogPopup> self(this);
  widget->Continue([self] {
    if (DialogPopup* p = self.Get()) p->_onLineDismissed.Invoke();
  });
}

// The box type doubles as the widget index, and the background button is active for type 0 alone.
void DialogPopup::SetDialogBoxData(const DialogBoxData& boxData) {
  if (auto* button = _backgroundButton.Get()) button->Owner().SetActive(boxData.boxType == 0);
  SetMessageWidget(boxData.boxType);
}

// Applies to the current widget, as SetColors does, so choose the box before setting its offset or
// colours.
void DialogPopup::SetDialogBoxOffset(const platform::Vec2& offset) {
  if (auto* w = _currentWidget.Get()) w->SetOffset(offset);
}

void DialogPopup::SetColors(const std::string& colorCode) {
  if (auto* w = _currentWidget.Get()) w->SetColors(colorCode);
}

void DialogPopup::ShowArrow() {
  if (auto* arrow = _arrow.Get()) arrow->SetActive(true);
}

void DialogPopup::HideArrow() {
  if (auto* arrow = _arrow.Get()) arrow->SetActive(false);
}

// Portraits and the extra image are optional: with no content assigned, these calls do nothing.
void DialogPopup::ShowCharacter(const DialogCharacterData& character) {
  if (auto* characters = _charactersContent.Get()) characters->ShowCharacter(character);
}

void DialogPopup::HideCharacter(const std::string& characterId, eCharacterAlignment exitPoint) {
  if (auto* characters = _charactersContent.Get()) characters->HideCharacter(characterId, exitPoint);
}

void DialogPopup::ShowExtraImageSprite(const std::string& sprite) {
  if (auto* extra = _extraImageContent.Get()) extra->ShowSprite(sprite);
}

void DialogPopup::ShowExtraImage(const std::string& imageName) {
  if (auto* extra = _extraImageContent.Get()) extra->ShowExtraImage(imageName);
}

void DialogPopup::HideExtraImage() {
  if (auto* extra = _extraImageContent.Get()) extra->HideExtraImage();
}

// Sets the end state directly, with no fade and without raising _onClose.
void DialogPopup::HideInstantly() {
  if (auto* characters = _charactersContent.Get()) characters->ClearAll();
  Owner().SetActive(false);
  if (auto* w = _currentWidget.Get()) w->HideInstantly();
  _isVisible = false;
  _isChangingVisibility = false;
  _hiding = false;
}

}  // namespace modules::guidance
