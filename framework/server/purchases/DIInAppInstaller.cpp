#include "framework/server/purchases/DIInAppInstaller.h"

#include "platform/di/Container.h"
#include "platform/engine/ResourceLoading.h"

namespace framework {

void DIInAppInstaller::InstallBindings(platform::di::Container& container) {
  if (!container.HasBinding<InAppSettings>())  // a host's own settings win
    container.Bind<InAppSettings>().FromInstance(settings ? std::make_shared<InAppSettings>(*settings)
                                                          : std::make_shared<InAppSettings>());
  if (NativeInAppSystemStore* store = nativeInAppSystem.Get()) {
    container.Bind<NativeInAppSystemStore>().FromInstance(store);
    container.Bind<INativeInAppSystem>().FromInstance(static_cast<INativeInAppSystem*>(store));
  }
  if (InAppSystem* inApp = inAppSystem.Get()) {
    container.Bind<InAppSystem>().FromInstance(inApp);
    container.Bind<IInAppSystem>().FromInstance(static_cast<IInAppSystem*>(inApp));
  }
  container.BindInterfacesAndSelfTo<InGameSystem, IInGameSystem>().AsSingle();
  container.Bind<CallInApp::Factory>().AsSingle().NonLazy();
  container.Bind<CallInGame::Factory>().AsSingle().NonLazy();
}

}  // namespace framework
