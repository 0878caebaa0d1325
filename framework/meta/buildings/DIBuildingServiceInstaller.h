#pragma once
// Binds the creators of the eleven building calls, so CallFactory makes them.
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"

namespace framework {

class DIBuildingServiceInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

// Makes "DIBuildingServiceInstaller" known to content. Again is harmless.
void RegisterBuildingComponents();

}  // namespace framework
