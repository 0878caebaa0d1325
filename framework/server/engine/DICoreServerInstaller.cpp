/*
 * Fills the container with what a server call needs, mostly as single instances behind interfaces,
 * so that everything resolving an interface shares one object. The call engine differs: it is a
 * component living on the installer's own object, and the container is handed that instance. A
 * separate registration step ties the component classes to the string names content uses for them.
 */
#include "framework/server/engine/DICoreServerInstaller.h"

#include <memory>

#include "framework/kernel/boot/Installers.h"
#include "framework/server/CallSecuritySigner.h"
#include "framework/server/CallUserController.h"
#include "framework/server/DIJsonInstaller.h"
#include "framework/server/GeoIp.h"
#include "framework/server/ServerTimeController.h"
#include "framework/server/engine/CallEcho.h"
#include "framework/server/engine/CallFactory.h"
#include "framework/server/engine/CallProgressSet.h"
#include "framework/server/engine/WebCallJsonEngine.h"
#include "framework/server/engine/WebCallScheduler.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"

namespace framework {

void DICoreServerInstaller::InstallBindings(platform::di::Container& container) {
  // The asset is copied, so clearing or changing the bound settings leaves the loaded asset as it
  // was.
  auto bound = settings ? std::make_shared<CoreServerSettings>(*settings) : std::make_shared<CoreServerSettings>();
  bound->ClearDecryptedData();
  container.Bind<CoreServerSettings>().FromInstance(bound);
  // One clock for the process: the login reply sets its reference, every reader shares it.
  container.BindInterfacesAndSelfTo<ServerTimeController>().AsSingle();
  container.Bind<ITimeProvider>()
      .FromMethod([](platform::di::Container& c) {
        // The provider wraps the controller bound above, so both read the same clock.
        return std::make_shared<ServerTimeProvider>(c.Resolve<ServerTimeController>());
      })
      .AsSingle();
  container.Bind<IWebCallScheduler>().To<WebCallDefaultScheduler>().AsSingle();
  // An engine already on the object is reused, since a second one would run a send loop of its own
  // beside the first.
  WebCallJsonEngine* engine = Owner().GetComponent<WebCallJsonEngine>();
  if (!engine) engine = &Owner().AddComponent<WebCallJsonEngine>();
  container.Bind<IWebCallEngine>().FromInstance(static_cast<IWebCallEngine*>(engine));
  container.Bind<ISecuritySigner>().To<CallSecuritySigner>().AsSingle();
  container.Bind<CallFactory>().AsSingle().NonLazy();
  container.Bind<ICallUserController>().To<CallUserController>().AsSingle();
  container.Bind<CallEcho::Factory>().AsSingle().NonLazy();
  container.Bind<CallProgressSet::Factory>().AsSingle().NonLazy();
  container.Bind<ICallGeoIp>().To<CallGeoIp>().AsSingle();
}

void RegisterServerComponents() {
  using platform::ComponentRegistry;
  // The strings are what content refers to: renaming a class is free, changing its string breaks
  // content that names it.
  ComponentRegistry::Register<DICoreServerInstaller>("DICoreServerInstaller");
  ComponentRegistry::Register<WebCallJsonEngine>("WebCallJsonEngine");
  ComponentRegistry::Register<InstallerComponent<DIJsonInstaller>>("DIJsonInstaller");
}

}  // namespace framework
