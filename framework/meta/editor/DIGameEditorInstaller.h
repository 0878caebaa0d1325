#pragma once
// Binds the overlay's layout ("Settings/GameEditorSettings") as one shared instance, from
// which the overlay receives it; in a build without the overlay it binds nothing.
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"

namespace framework {

class DIGameEditorInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

// Makes "GameEditor", "GameEditorRegister" and "DIGameEditorInstaller" known to content.
void RegisterGameEditorComponents();

}  // namespace framework
