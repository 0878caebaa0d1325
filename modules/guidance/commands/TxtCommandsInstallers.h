#pragma once
// The text-command module's installers. TxtCommandsModuleInstaller (a scene component
// naming the scene's engine) hands the engine to the domain installer and installs the
// domain (the engine as itself and ITxtCommandEngine, the targetable registry, the event
// hub, the eleven general commands by id), the services (the camera, select and pointer
// adapters) and the use cases (nothing).
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths
#include "platform/serial/Serial.h"

namespace modules::guidance {

class TxtCommandEngine;

class TxtCommandsDomainInstaller : public platform::di::IInstaller {
 public:
  static inline platform::Ref<TxtCommandEngine> Engine;
  void InstallBindings(platform::di::Container& container) override;
};

class TxtCommandsServicesInstaller : public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

class TxtCommandsUseCasesInstaller : public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container&) override {}
};

class TxtCommandsModuleInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  platform::Ref<TxtCommandEngine> _engine;

  static void Describe(platform::serial::Fields<TxtCommandsModuleInstaller>& f);
  void InstallBindings(platform::di::Container& container) override;
};

// Makes "TxtCommandEngine", "TxtCommandsModuleInstaller", "Targetable", "ComponentFindable"
// and "TaskInjectTargetables" known to content. Call once at start; again is harmless.
void RegisterTxtCommandComponents();

}  // namespace modules::guidance
