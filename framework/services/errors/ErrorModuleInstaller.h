#pragma once
// Binds the error handler (with its trace port), both reporters and the anonymous call's
// factory.
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/serial/Fwd.h"

namespace framework {

class ErrorModuleInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  static void Describe(platform::serial::Fields<ErrorModuleInstaller>&) {}
  void InstallBindings(platform::di::Container& container) override;
};

// Makes the module's components and tasks known to content. Again is harmless.
void RegisterErrorComponents();

}  // namespace framework
