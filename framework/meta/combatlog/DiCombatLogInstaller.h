#pragma once
// Binds the combat log: the entry registry, the entry factory, the system and the
// creator of its refresh call.
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"

namespace framework {

class DiCombatLogInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

// Makes "DiCombatLogInstaller" known to content. Again is harmless.
void RegisterCombatLogComponents();

}  // namespace framework
