#pragma once
// Binds the chests: the chest system, the chest factory and registry, and the creators of
// the chest calls; and, as DIGachaInstaller, the spin system and its call.
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"

namespace framework {

class DIChestInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

class DIGachaInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

// Makes "DIChestInstaller" and "DIGachaInstaller" known to content. Again is harmless.
void RegisterChestComponents();

}  // namespace framework
