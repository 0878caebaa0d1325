#pragma once
// Binds the creator of the character-evolve call (made eagerly; nothing sends the call
// yet).
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"

namespace framework {

class DICharacterServiceInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

// Makes "DICharacterServiceInstaller" known to content. Again is harmless.
void RegisterCharacterComponents();

}  // namespace framework
