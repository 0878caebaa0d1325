/*
 * Binds the UI system and the value cache into a container. The scene installer must store its
 * reference in the static field before it runs the domain installer, which throws if that field is
 * empty.
 */
#include "modules/ui/UIInstallers.h"

#include "modules/ui/ValueCacheSystem.h"
#include "platform/core/Errors.h"
#include "platform/di/Container.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"

namespace modules::ui {

platform::Ref<UISystemComponent> UIDomainInstaller::UISystem;

void UIDomainInstaller::InstallBindings(platform::di::Container& container) {
  // Copied out of the static, so the factory below keeps this system even if another installer
  // replaces the static before the first resolve.
  const platform::Ref<UISystemComponent> system = UISystem;
  if (!system) throw platform::MisuseError("UIDomainInstaller: no UI system handed over by UIModuleInstaller");
  container.Bind<IUISystem<IMenuController>>()
      .FromMethod([system](platform::di::Container& owner) {
        UISystemComponent* s = system.Get();
        // Tested again because the component can be destroyed between binding and resolving.
        if (!s) throw platform::MisuseError("UIDomainInstaller: the UI system was destroyed");
        s->Inject(owner);
        // The scene owns the component; the container only points at it.
        return std::shared_ptr<UISystemComponent>(std::shared_ptr<UISystemComponent>(), s);
      })
      .AsCached();
  container.Bind<IValueCacheSystem>().To<ValueCacheSystem>().AsSingle();
}

void UIModuleInstaller::Describe(platform::serial::Fields<UIModuleInstaller>& f) {
  f("UISystem", &UIModuleInstaller::UISystem);
}

void UIModuleInstaller::InstallBindings(platform::di::Container& container) {
  UIDomainInstaller::UISystem = UISystem;
  UIDomainInstaller().InstallBindings(container);
  UIServicesInstaller().InstallBindings(container);
  UIUseCasesInstaller().InstallBindings(container);
}

}  // namespace modules::ui
