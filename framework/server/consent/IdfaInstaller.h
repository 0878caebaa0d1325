#pragma once
// Registers the advertising-tracking call's creator and binds IdfaSystem, single.
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"

namespace framework {

class IdfaInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

// Makes "IdfaInstaller" and "IdfaConfirmationMenu" known to content. Again is harmless.
void RegisterIdfaComponents();

}  // namespace framework
