#include "framework/server/DIServerInstaller.h"

#include <memory>

#include "framework/server/CallUserController.h"
#include "framework/server/GeoIp.h"
#include "framework/server/ServerTimeController.h"
#include "platform/di/Container.h"

namespace framework {

void DIServerInstaller::InstallBindings(platform::di::Container& container) {
  auto bound = settings ? std::make_shared<CoreServerSettings>(*settings) : std::make_shared<CoreServerSettings>();
  container.Bind<CoreServerSettings>().FromInstance(bound);
  container.Bind<ICallGeoIp>().To<CallGeoIp>().AsSingle();
  container.Bind<ICallUserController>().To<CallUserController>().AsSingle();
  // One clock for the process: the login reply sets its reference, every reader shares it.
  container.Bind<ServerTimeController>().AsSingle();
}

}  // namespace framework
