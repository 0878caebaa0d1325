/*
 * Splits the dialog module into an interface for callers, one implementation that holds the
 * conversation's state, and the installers that wire both to a scene popup. A caller resolves
 * IDialogService, calls Initialize, then shows characters and lines; each line brings a callback
 * through which the caller moves on to the next. The service does not own the popup: it watches it
 * through a reference and reaches it through one private accessor. Bindings start at
 * DialogModuleInstaller, which hands the popup to DialogDomainInstaller through a static member.
 */
#pragma once
// The dialog module's face: the popup's operations, the characters last shown by id, and
// the callback of the line on screen, called when the player dismisses it. The host calls
// Initialize once after installation and Dispose at the end.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "modules/guidance/dialog/DialogPopup.h"
#include "platform/di/Installer.h"

namespace modules::guidance {

class IDialogEventsListener {
 public:
  virtual ~IDialogEventsListener() = default;
  virtual void OnDialogFinished() = 0;
  virtual void OnDialogStepReached() = 0;
};

class IDialogService {
 public:
  virtual ~IDialogService() = default;
  virtual bool IsVisible() const = 0;
  virtual void Initialize() = 0;
  virtual void Tick(float deltaTime) = 0;
  virtual void Dispose() = 0;
  // Tells the events listener that the dialog is over; it neither hides the popup nor clears the
  // recorded characters.
  virtual void FinishCurrentDialog() = 0;
  virtual void Show(std::function<void()> onComplete) = 0;
  virtual void Hide(std::function<void()> onComplete) = 0;
  virtual void SetBoxData(const DialogBoxData& boxData) = 0;
  virtual void SetBoxOffset(const platform::Vec2& offset) = 0;
  virtual void SetColors(const std::string& colorCode) = 0;
  virtual void ShowExtraImage(const std::string& imageName) = 0;
  virtual void HideExtraImage() = 0;
  virtual void ShowArrow() = 0;
  virtual void HideArrow() = 0;
  // onLineDispatched runs when the player dismisses the line, not when the line appears or
  // finishes typing.
  virtual void ShowMessage(const DialogMessageData& message, const std::optional<DialogTitleData>& title,
                           std::function<void()> onLineDispatched) = 0;
  virtual void ShowMessage(const DialogMessageData& message, const std::optional<DialogTitleData>& title,
                           const DialogBoxData& boxData, std::function<void()> onLineDispatched) = 0;
  // The record itself, or nullptr.
  virtual DialogCharacterData* GetActiveCharacterData(const std::string& characterId) = 0;
  // The character is put on record as well as shown, so GetActiveCharacterData finds it straight
  // after this call, while the popup may still be fading in.
  virtual void ShowCharacter(const DialogCharacterData& data) = 0;
  virtual void HideCharacter(const std::string& characterId, eCharacterAlignment exitPoint) = 0;
};

// Its listeners capture this, which is why the destructor disposes both connections.
class DialogService : public IDialogService {
 public:
  using Interfaces = std::tuple<IDialogService>;

  // Takes a pointer without taking ownership; null is accepted and turns the popup commands into
  // no-ops.
  explicit DialogService(IDialogPopup* popup);
  ~DialogService() override;

  // Optional hooks a host may set.
  std::function<void()> onDialogClosed;
  // Shared ownership: the service keeps the listener alive until this is reset or the service is
  // destroyed.
  std::shared_ptr<IDialogEventsListener> eventsListener;

  bool IsVisible() const override;
  void Initialize() override;
  // Nothing here depends on frame time; the typing and fades run as tween sequences in the
  // widgets.
  void Tick(float) override {}
  void Dispose() override;
  void FinishCurrentDialog() override;
  void Show(std::function<void()> onComplete) override;
  void Hide(std::function<void()> onComplete) override;
  void SetBoxData(const DialogBoxData& boxData) override;
  void SetBoxOffset(const platform::Vec2& offset) override;
  void SetColors(const std::string& colorCode) override;
  void ShowExtraImage(const std::string& imageName) override;
  void HideExtraImage() override;
  void ShowArrow() override;
  void HideArrow() override;
  void ShowMessage(const DialogMessageData& message, const std::optional<DialogTitleData>& title,
                   std::function<void()> onLineDispatched) override;
  void ShowMessage(const DialogMessageData& message, const std::optional<DialogTitleData>& title,
                   const DialogBoxData& boxData, std::function<void()> onLineDispatched) override;
  DialogCharacterData* GetActiveCharacterData(const std::string& characterId) override;
  void ShowCharacter(const DialogCharacterData& data) override;
  void HideCharacter(const std::string& characterId, eCharacterAlignment exitPoint) override;

 private:
  void Unsubscribe();

  // The way to reach the popup: it returns null once a component popup has been destroyed, which
  // reading _popup directly would not reveal.
  IDialogPopup* Popup() const;
  // Used only to notice the popup's destruction; calls go through _popup.
  platform::Ref<platform::Component> _popupComponent;
  IDialogPopup* _popup;
  bool _popupIsComponent = false;
  // Keyed by character id, one record each. A std::map keeps its elements in place, so pointers
  // given out by GetActiveCharacterData survive the insertion and removal of other ids.
  std::map<std::string, DialogCharacterData> _activeCharacters;
  // Belongs to the latest ShowMessage call. Running it does not clear it; the next line replaces
  // it.
  std::function<void()> _onLineDismissed;
  platform::Connection _closeListener;
  platform::Connection _dismissListener;
};

// Binds DialogPopup and IDialogPopup to the scene's one popup and IDialogService to one
// DialogService over it.
class DialogDomainInstaller : public platform::di::IInstaller {
 public:
  // One value for the whole program, not one per installer: each DialogModuleInstaller overwrites
  // it just before it installs, and InstallBindings copies the pointer out, so later changes do
  // not affect bindings already made.
  static inline platform::Ref<DialogPopup> Popup;
  void InstallBindings(platform::di::Container& container) override;
};

class DialogServicesInstaller : public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container&) override {}
};

class DialogUseCasesInstaller : public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container&) override {}
};

// A scene component: finds the popup in its scene (or takes the one it names) and installs
// the three.
class DialogModuleInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  // Optional: when left empty, the scene's root objects are searched instead.
  platform::Ref<DialogPopup> _popup;
  static void Describe(platform::serial::Fields<DialogModuleInstaller>& f);
  void InstallBindings(platform::di::Container& container) override;
};

}  // namespace modules::guidance
