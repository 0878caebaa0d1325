/*
 * Puts the funnel settings and a single funnel system built from them into the container.
 */
#include "framework/kernel/data/FunnelSystemInstaller.h"

#include "platform/di/Container.h"
#include "platform/serial/Serial.h"

namespace framework {

void FunnelSystemInstaller::Describe(platform::serial::Fields<FunnelSystemInstaller>& f) {
  f("_settings", &FunnelSystemInstaller::_settings);
}

void FunnelSystemInstaller::InstallBindings(platform::di::Container& container) {
  // Binds a copy, so later edits to the component's _settings do not reach the funnel system.
  container.Bind<FunnelSettings>().FromInstance(std::make_shared<FunnelSettings>(_settings));
  container.Bind<FunnelSystem, IFunnelSystem>()
      .FromMethod([](platform::di::Container& c) {
        // The profile is optional here, as FunnelSystem accepts a null one.
        return std::make_shared<FunnelSystem>(c.Resolve<FunnelSettings>(), c.TryResolve<UserModel>());
      })
      .AsSingle();
}

}  // namespace framework
