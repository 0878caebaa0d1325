/*
 * Implements the consent step and the popup, and registers both for use. IdfaSystem answers its
 * caller directly and never opens the popup. The popup keeps its click listeners between Show and
 * Hide, and its background and content are switched together. The installer binds the system and
 * the request's factory in the container.
 */
#include "framework/kernel/data/IAnalyticsProvider.h"
#include "framework/server/consent/CallAdvertisingTrackingRequest.h"
#include "framework/server/consent/IdfaConfirmationMenu.h"
#include "framework/server/consent/IdfaInstaller.h"
#include "framework/server/consent/IdfaSystem.h"
#include "framework/server/engine/CallFactory.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Instance.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths

namespace framework {

void IdfaSystem::ShowMenu(bool, Callback callback) {
  // Stored before it runs, and kept until the next ShowMenu replaces it.
  _callback = std::move(callback);
  if (_callback) _callback();
}

IdfaConfirmationMenu* IdfaConfirmationMenu::Instance() { return platform::Instance<IdfaConfirmationMenu>::Get(); }

void IdfaConfirmationMenu::Describe(platform::serial::Fields<IdfaConfirmationMenu>& f) {
  f("button", &IdfaConfirmationMenu::button);
  f("label", &IdfaConfirmationMenu::label);
  f("background", &IdfaConfirmationMenu::background);
  f("content", &IdfaConfirmationMenu::content);
}

void IdfaConfirmationMenu::OnCreated() {
  // A second copy that fails to claim the instance stops here, so the first one stays the
  // game-wide popup.
  if (!platform::Instance<IdfaConfirmationMenu>::Claim(*this, true)) return;
  Hide();
}

void IdfaConfirmationMenu::OnDestroyed() { platform::Instance<IdfaConfirmationMenu>::Release(*this); }

void IdfaConfirmationMenu::SetText(const std::string& text) {
  if (platform::ui::Text* text_ = label.Get()) text_->SetText(text);
}

void IdfaConfirmationMenu::Show() {
  if (platform::ui::Button* b = button.Get()) {
    // The handler goes through a Ref rather than a raw this, so a click after the menu is gone
    // finds null and does nothing.
    platform::Ref<IdfaConfirmationMenu> self(this);
    _clickListeners.push_back(b->onClick.AddListener([self] {
      if (IdfaConfirmationMenu* menu = self.Get()) menu->OnButtonClicked();
    }));
  }
  SetVisible(true);
}

void IdfaConfirmationMenu::Hide() {
  // This clears the button's whole listener list, including handlers added by other code.
  if (platform::ui::Button* b = button.Get()) b->onClick.RemoveAllListeners();
  _clickListeners.clear();
  SetVisible(false);
}

void IdfaConfirmationMenu::OnButtonClicked() {
  if (_callback) _callback();
}

void IdfaConfirmationMenu::SetVisible(bool visible) {
  if (platform::SceneObject* o = background.Get()) o->SetActive(visible);
  if (platform::SceneObject* o = content.Get()) o->SetActive(visible);
}

void IdfaInstaller::InstallBindings(platform::di::Container& container) {
  container.Bind<CallAdvertisingTrackingRequest::Factory>().AsSingle().NonLazy();
  container.Bind<IdfaSystem>()
      .FromMethod([](platform::di::Container& c) {
        auto system = std::make_shared<IdfaSystem>();
        // TryResolve lets the system be built even when no analytics provider is bound.
        system->InjectDependencies(c.TryResolve<IAnalyticsProvider>());
        return system;
      })
      .AsSingle();
}

void RegisterIdfaComponents() {
  platform::ComponentRegistry::Register<IdfaInstaller>("IdfaInstaller");
  platform::ComponentRegistry::Register<IdfaConfirmationMenu>("IdfaConfirmationMenu");
}

}  // namespace framework
