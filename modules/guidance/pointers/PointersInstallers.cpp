/*
 * Puts the pointer services into the container, starting from a scene component that names the two
 * hands. The hands pass from the component's fields to static fields of the domain installer, and
 * from there into the factories that build the services. That is why the statics must be set
 * before the domain installer runs.
 */
#include "modules/guidance/pointers/PointersInstallers.h"

#include "modules/guidance/pointers/PointerServices.h"
#include "modules/guidance/pointers/ScreenPointer.h"
#include "modules/guidance/pointers/WorldPointer.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"

namespace modules::guidance {

void PointersDomainInstaller::InstallBindings(platform::di::Container& container) {
  // The types are fully qualified because the static fields of the same names hide the classes
  // here. The factories capture these local copies, so setting the statics again later does not
  // change services bound now.
  platform::Ref<::modules::guidance::ScreenPointer> screen = ScreenPointer;
  platform::Ref<::modules::guidance::WorldPointer> world = WorldPointer;
  container.Bind<IScreenPointerService>()
      .FromMethod([screen](platform::di::Container&) { return std::make_shared<ScreenPointerService>(screen); })
      .AsSingle()
      .NonLazy();  // built with the container, so the hands are hidden from the start
  container.Bind<IWorldPointerService>()
      .FromMethod([world](platform::di::Container&) { return std::make_shared<WorldPointerService>(world); })
      .AsSingle()
      .NonLazy();
}

void PointersServicesInstaller::InstallBindings(platform::di::Container& container) {
  container.Bind<IPointersCameraService>().To<PointersCameraService>().AsSingle();
}

void PointersModuleInstaller::Describe(platform::serial::Fields<PointersModuleInstaller>& f) {
  f("_worldPointer", &PointersModuleInstaller::_worldPointer)("_screenPointer", &PointersModuleInstaller::_screenPointer);
}

void PointersModuleInstaller::InstallBindings(platform::di::Container& container) {
  // A missing hand is reported but does not stop the installation: the services accept an empty
  // Ref, and their calls then do nothing.
  if (!_worldPointer.Get() || !_screenPointer.Get())
    platform::Log::Error("'" + Owner().Path() + "': a pointer is missing; its service points nowhere");
  PointersDomainInstaller::WorldPointer = _worldPointer;
  PointersDomainInstaller::ScreenPointer = _screenPointer;
  // These installers live only for this call. The factories hold copies of the Refs and nothing of
  // the installers, so they can outlive them.
  PointersDomainInstaller domain;
  PointersServicesInstaller services;
  PointersUseCasesInstaller useCases;
  container.Install({&domain, &services, &useCases});
}

void RegisterPointerComponents() {
  platform::ComponentRegistry::Register<::modules::guidance::ScreenPointer>("ScreenPointer");
  platform::ComponentRegistry::Register<::modules::guidance::WorldPointer>("WorldPointer");
  platform::ComponentRegistry::Register<PointersModuleInstaller>("PointersModuleInstaller");
}

}  // namespace modules::guidance
