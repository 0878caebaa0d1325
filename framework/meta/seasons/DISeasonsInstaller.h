#pragma once
// Binds the seasons: the season and reward factories, both registries (the season
// registry holds the reward registry) and SeasonSystem, single.
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"

namespace framework {

class DISeasonsInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

// Makes "DISeasonsInstaller" known to content. Again is harmless.
void RegisterSeasonComponents();

}  // namespace framework
