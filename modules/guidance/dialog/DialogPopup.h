/*
 * Declares both ends of the popup: the abstract IDialogPopup that DialogService commands, and
 * DialogPopup, the scene component that carries those commands out on its widgets. Commands go in
 * through the virtual methods, and news comes back through three listener lists that a caller
 * subscribes to. The message boxes, the portraits and the extra image are separate components
 * reached through references, so each of them can be absent or destroyed independently of the
 * popup. DialogService calls Initialize first, subscribes after it, and calls Dispose when it is
 * itself disposed.
 */
#pragma once
// The dialog popup: one current sequence at a time (a new one first plays the current
// one to its end), show and hide fades around the message box's own show and hide, lines
// faded in while they type, a full-screen background button that first completes a line
// still typing and then dismisses it, the continue arrow, the portraits and an extra
// image panel whose show and hide animations report their end by animation events.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/kernel/assets/IAssetProvider.h"
#include "modules/guidance/dialog/DialogCharacters.h"
#include "modules/guidance/dialog/DialogWidgets.h"
#include "platform/core/ListenerList.h"

namespace platform::ui {
class Button;
class Image;
}  // namespace platform::ui

namespace modules::guidance {

// Keeps its state apart from the popup's: a queue of names and two flags, which the popup can read
// but not set. The asset provider arrives through Inject, so injection has to happen before
// anything that needs to look an image up.
class DialogPopupExtraImageContent : public platform::Component, public platform::di::IInjectable {
 public:
  static constexpr const char* ANIMATION_FINISHED_EVENT = "OnAnimationFinished";

  platform::Ref<platform::ui::Image> _image;
  platform::Ref<platform::Animator> _animator;

  static void Describe(platform::serial::Fields<DialogPopupExtraImageContent>& f);
  void Inject(platform::di::Container& container) override;

  void Initialize();
  // Empties the queue and touches nothing else: the two flags and the asset provider keep their
  // values.
  void Dispose() { _queue.clear(); }
  void ShowExtraImage(const std::string& imageName);
  void ShowSprite(const std::string& sprite);
  void HideExtraImage();
  void OnAnimationFinished();
  // Reads a flag that is separate from _visible, because a running animation does not by itself
  // tell whether an image is on screen.
  bool IsAnimating() const { return _animating; }
  bool IsImageVisible() const { return _visible; }
  // The end events of the show and hide animations.
  bool OnEvent(const std::string& name, const std::string& argument) override;

 private:
  void StartHide();
  void Display(const std::string& sprite);

  std::shared_ptr<framework::IAssetProvider> _assets;
  std::deque<std::string> _queue;
  bool _animating = false;
  bool _visible = false;
};

// DialogService stores this type, not DialogPopup, so an implementation need not be a scene
// component. For one that is, the service checks before each use that it still exists; for any
// other, the owner must keep it alive as long as the service uses it.
class IDialogPopup {
 public:
  virtual ~IDialogPopup() = default;
  // The lists are returned by reference and belong to the popup. A caller that captures itself in
  // a listener must keep the connection and dispose it before it goes away, as DialogService does
  // in its destructor.
  virtual platform::ListenerList<>& OnLineDismissed() = 0;
  virtual platform::ListenerList<>& OnClose() = 0;
  virtual platform::ListenerList<>& OnLineFinishedDisplaying() = 0;
  virtual bool IsVisible() const = 0;
  // DialogService::IsVisible combines this with IsVisible, so a dialog still counts as visible
  // while it fades, whichever of the two flags an implementation flips first.
  virtual bool IsChangingVisibility() const = 0;
  // DialogService adds its listeners only after this returns, so listeners set up here by the
  // implementation come before the service's own.
  virtual void Initialize() = 0;
  virtual void Dispose() = 0;
  virtual void SubscribeToEvents() = 0;
  virtual void UnSubscribeToEvents() = 0;
  // An implementation has to call onComplete even if the popup is already up:
  // DialogService::ShowCharacter puts the portrait call in it, and a dropped callback would leave
  // the character recorded but not shown.
  virtual void Show(std::function<void()> onComplete) = 0;
  // An empty title is a valid argument: the message widget then hides its title instead of keeping
  // the previous speaker's.
  virtual void ShowMessage(const DialogMessageData& message, const std::optional<DialogTitleData>& title) = 0;
  virtual void ShowMessage(const DialogMessageData& message, const std::optional<DialogTitleData>& title,
                           const DialogBoxData& boxData) = 0;
  virtual void ShowCharacter(const DialogCharacterData& character) = 0;
  virtual void HideCharacter(const std::string& characterId, eCharacterAlignment exitPoint) = 0;
  virtual void ShowExtraImageSprite(const std::string& sprite) = 0;
  virtual void ShowExtraImage(const std::string& imageName) = 0;
  virtual void SetDialogBoxData(const DialogBoxData& boxData) = 0;
  virtual void SetDialogBoxOffset(const platform::Vec2& offset) = 0;
  virtual void SetColors(const std::string& colorCode) = 0;
  virtual void HideExtraImage() = 0;
  virtual void Hide(std::function<void()> onFinished) = 0;
  virtual void ShowArrow() = 0;
  virtual void HideArrow() = 0;
};

class DialogPopup : public platform::Component, public IDialogPopup {
 public:
  platform::Ref<platform::ui::CanvasGroup> _canvasGroup;
  platform::Ref<platform::ui::CanvasGroup> _lineContainer;
  platform::Ref<platform::ui::Button> _backgroundButton;
  platform::Ref<platform::SceneObject> _arrow;
  std::vector<platform::Ref<DialogMessageWidget>> _messageWidgets;
  platform::Ref<DialogPopupCharactersContent> _charactersContent;
  platform::Ref<DialogPopupExtraImageContent> _extraImageContent;

  static void Describe(platform::serial::Fields<DialogPopup>& f);

  platform::ListenerList<>& OnLineDismissed() override { return _onLineDismissed; }
  platform::ListenerList<>& OnClose() override { return _onClose; }
  platform::ListenerList<>& OnLineFinishedDisplaying() override { return _onLineFinishedDisplaying; }
  bool IsVisible() const override { return _isVisible; }
  bool IsChangingVisibility() const override { return _isChangingVisibility; }
  // A plain pointer taken from the reference, null when no widget is set or the widget is gone.
  // Test it and use it at once instead of storing it.
  DialogMessageWidget* CurrentWidget() const { return _currentWidget.Get(); }

  void Initialize() override;
  void Dispose() override;
  void SubscribeToEvents() override;
  void UnSubscribeToEvents() override;
  void Show(std::function<void()> onComplete) override;
  void ShowMessage(const DialogMessageData& message, const std::optional<DialogTitleData>& title) override;
  void ShowMessage(const DialogMessageData& message, const std::optional<DialogTitleData>& title,
                   const DialogBoxData& boxData) override;
  void ShowCharacter(const DialogCharacterData& character) override;
  void HideCharacter(const std::string& characterId, eCharacterAlignment exitPoint) override;
  void ShowExtraImageSprite(const std::string& sprite) override;
  void ShowExtraImage(const std::string& imageName) override;
  void SetDialogBoxData(const DialogBoxData& boxData) override;
  void SetDialogBoxOffset(const platform::Vec2& offset) override;
  void SetColors(const std::string& colorCode) override;
  void HideExtraImage() override;
  void Hide(std::function<void()> onFinished) override;
  void ShowArrow() override;
  void HideArrow() override;
  // Not part of IDialogPopup, so code that holds only the interface, such as DialogService, cannot
  // call it.
  void HideInstantly();
  void OnContinueButtonClicked();

 private:
  void SetMessageWidget(int index);
  // Plays the current sequence to its end and makes a new one.
  platform::tween::Sequence NewShowSequence();
  void ListenToBackground(bool listen);

  // These lists live inside the popup, so references handed out by the getters are valid only as
  // long as the popup is.
  platform::ListenerList<> _onLineDismissed;
  platform::ListenerList<> _onClose;
  platform::ListenerList<> _onLineFinishedDisplaying;
  // A reference, not ownership: the widget belongs to the scene.
  platform::Ref<DialogMessageWidget> _currentWidget;
  platform::tween::Sequence _showSequence;
  platform::Connection _backgroundListener;
  // The first two flags are readable from outside; _hiding has no getter and serves the popup's
  // own methods only.
  bool _isVisible = false;
  bool _isChangingVisibility = false;
  bool _hiding = false;
};

}  // namespace modules::guidance
