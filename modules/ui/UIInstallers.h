#pragma once
// The module's installers. UIModuleInstaller, a scene component, hands its UI system to
// the domain installer and installs the domain, services and use-case installers; the
// domain binds IUISystem<IMenuController> to that instance (injecting its two ports from
// the container when first resolved) and IValueCacheSystem to one shared
// ValueCacheSystem. IUISystemBase is not bound here: a host whose scene uses the slide
// animations binds it to the same instance.
#include "modules/ui/MenuInterfaces.h"
#include "modules/ui/UISystem.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace modules::ui {

using UISystemComponent = UISystem<IMenuController>;

class UIDomainInstaller : public platform::di::IInstaller {
 public:
  static platform::Ref<UISystemComponent> UISystem;
  void InstallBindings(platform::di::Container& container) override;
};

class UIServicesInstaller : public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container&) override {}
};

class UIUseCasesInstaller : public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container&) override {}
};

class UIModuleInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  platform::Ref<UISystemComponent> UISystem;

  static void Describe(platform::serial::Fields<UIModuleInstaller>& f);
  void InstallBindings(platform::di::Container& container) override;
};

}  // namespace modules::ui
