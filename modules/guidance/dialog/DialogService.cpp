/*
 * Passes dialog commands to the popup and turns the popup's events into callbacks for whoever
 * drives the dialog. Every command first asks Popup() for a usable pointer and does nothing on the
 * popup when there is none, so the service outlives a destroyed scene popup. Initialize connects
 * the popup's close and dismiss events; ShowMessage stores the callback that the next dismissal
 * runs. The installers at the end find the popup in the scene, bind it, and bind one service built
 * over it.
 */
#include "modules/guidance/dialog/DialogService.h"

#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace modules::guidance {

DialogService::~DialogService() { Unsubscribe(); }

// The cast finds out whether the popup is a scene object whose lifetime can be watched. A null
// popup fails the cast as well, leaving the flag false, and Popup() then returns the null pointer
// itself.
DialogService::DialogService(IDialogPopup* popup) : _popup(popup) {
  if (auto* component = dynamic_cast<platform::Component*>(popup)) {
    _popupComponent = component;
    // The flag is needed because an empty reference is ambiguous: it can mean a destroyed
    // component or a popup that was no component at all. Only the first may be treated as gone.
    _popupIsComponent = true;
  }
}

IDialogPopup* DialogService::Popup() const {
  // A popup that is a component may be gone before the service.
  if (_popupIsComponent && !_popupComponent) return nullptr;
  return _popup;
}

bool DialogService::IsVisible() const {
  IDialogPopup* popup = Popup();
  return popup && (popup->IsVisible() || popup->IsChangingVisibility());
}

void DialogService::Initialize() {
  _activeCharacters.clear();
  IDialogPopup* popup = Popup();
  if (!popup) {
    platform::Log::Error("No dialog popup 'binded'. Configure it in the game scene.");
    return;
  }
  popup->Initialize();
  // Drops the listeners of an earlier Initialize, so calling it twice does not make one dismissal
  // run the callback twice.
  Unsubscribe();
  _closeListener = popup->OnClose().Add([this] {
    // The hook is looked up when the popup closes, so a host may set or change it after
    // Initialize.
    if (onDialogClosed) onDialogClosed();
  });
  _dismissListener = popup->OnLineDismissed().Add([this] {
    if (_onLineDismissed) {
      auto callback = _onLineDismissed;  // it may show the next line and replace itself
      callback();
    }
  });
}

void DialogService::Unsubscribe() {
  _closeListener.Dispose();
  _dismissListener.Dispose();
}

void DialogService::Dispose() {
  Unsubscribe();
  _activeCharacters.clear();
  if (IDialogPopup* popup = Popup()) popup->Dispose();
}

void DialogService::FinishCurrentDialog() {
  // Only notifies the listener; the popup stays as it is until Hide is called.
  if (eventsListener) eventsListener->OnDialogFinished();
}

void DialogService::Show(std::function<void()> onComplete) {
  // With no popup, onComplete is discarded without being called, so a caller must not wait on it
  // unconditionally. Hide behaves the same.
  if (IDialogPopup* popup = Popup()) popup->Show(std::move(onComplete));
}

void DialogService::Hide(std::function<void()> onComplete) {
  if (IDialogPopup* popup = Popup()) popup->Hide(std::move(onComplete));
}

void DialogService::SetBoxData(const DialogBoxData& boxData) {
  if (IDialogPopup* popup = Popup()) popup->SetDialogBoxData(boxData);
}

void DialogService::SetBoxOffset(const platform::Vec2& offset) {
  if (IDialogPopup* popup = Popup()) popup->SetDialogBoxOffset(offset);
}

void DialogService::SetColors(const std::string& colorCode) {
  if (IDialogPopup* popup = Popup()) popup->SetColors(colorCode);
}

void DialogService::ShowExtraImage(const std::string& imageName) {
  if (IDialogPopup* popup = Popup()) popup->ShowExtraImage(imageName);
}

void DialogService::HideExtraImage() {
  if (IDialogPopup* popup = Popup()) popup->HideExtraImage();
}

void DialogService::ShowArrow() {
  if (IDialogPopup* popup = Popup()) popup->ShowArrow();
}

void DialogService::HideArrow() {
  if (IDialogPopup* popup = Popup()) popup->HideArrow();
}

void DialogService::ShowMessage(const DialogMessageData& message, const std::optional<DialogTitleData>& title,
                                std::function<void()> onLineDispatched) {
  // Stored before the popup is told to show the line, so a dismissal raised during that call
  // already finds the new callback. It replaces the previous line's callback, which is then not
  // run.
  _onLineDismissed = std::move(onLineDispatched);
  if (IDialogPopup* popup = Popup()) popup->ShowMessage(message, title);
}

void DialogService::ShowMessage(const DialogMessageData& message, const std::optional<DialogTitleData>& title,
                                const DialogBoxData& boxData, std::function<void()> onLineDispatched) {
  _onLineDismissed = std::move(onLineDispatched);
  if (IDialogPopup* popup = Popup()) popup->ShowMessage(message, title, boxData);
}

DialogCharacterData* DialogService::GetActiveCharacterData(const std::string& characterId) {
  auto it = _activeCharacters.find(characterId);
  // The pointer leads into the map, so changes made through it alter the stored record. It stays
  // valid while other characters come and go, and ends when this id is hidden or the service is
  // initialized again or disposed.
  return it == _activeCharacters.end() ? nullptr : &it->second;
}

// Colours are set first, then the popup is shown, and the portrait follows once showing has
// completed.
void DialogService::ShowCharacter(const DialogCharacterData& data) {
  IDialogPopup* popup = Popup();
  if (popup) {
    popup->SetColors(data.colorCode);
    // The callback may run much later, so it carries its own reference to test whether the popup
    // still exists, and a copy of data, since the caller's object may be gone by then.
    platform::Ref<platform::Component> alive = _popupComponent;
    const bool isComponent = _popupIsComponent;
    popup->Show([popup, alive, isComponent, data] {
      if (!isComponent || alive) popup->ShowCharacter(data);
    });
  }
  // Recorded at once, without waiting for the popup and even when there is none. Showing the same
  // id again overwrites its record.
  _activeCharacters.insert_or_assign(data.characterId, data);
}

void DialogService::HideCharacter(const std::string& characterId, eCharacterAlignment exitPoint) {
  if (IDialogPopup* popup = Popup()) popup->HideCharacter(characterId, exitPoint);
  _activeCharacters.erase(characterId);
}

void DialogDomainInstaller::InstallBindings(platform::di::Container& container) {
  DialogPopup* popup = Popup.Get();
  // Without a popup neither popup type is bound, yet the service still is: it is built over null
  // and logs the error in Initialize.
  if (popup) {
    container.Bind<DialogPopup>().FromInstance(popup);
    // DialogPopup has two bases, so the cast picks out the interface part that this binding has to
    // hold.
    container.Bind<IDialogPopup>().FromInstance(static_cast<IDialogPopup*>(popup));
  }
  container.Bind<IDialogService>()
      .FromMethod([popup](platform::di::Container&) { return std::make_shared<DialogService>(popup); })
      .AsSingle();
}

void DialogModuleInstaller::Describe(platform::serial::Fields<DialogModuleInstaller>& f) {
  f("_popup", &DialogModuleInstaller::_popup);
}

void DialogModuleInstaller::InstallBindings(platform::di::Container& container) {
  DialogPopup* popup = _popup.Get();
  // A popup named in the scene data wins. Otherwise the roots are searched in order and the first
  // popup found is taken; popup stays null if none has one.
  if (!popup && Owner().GetScene())
    for (const auto& root : Owner().GetScene()->RootObjects())
      if ((popup = root->GetComponentInChildren<DialogPopup>(true))) break;
  // DialogDomainInstaller reads this static member in InstallBindings, so it has to be set before
  // the installer runs.
  DialogDomainInstaller::Popup = popup;
  DialogDomainInstaller domain;
  DialogServicesInstaller services;
  DialogUseCasesInstaller useCases;
  container.Install(domain);
  container.Install(services);
  container.Install(useCases);
}

}  // namespace modules::guidance
