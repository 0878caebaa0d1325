#pragma once
// The pointer module's installers. PointersModuleInstaller (a scene component naming the
// two hands) hands them to PointersDomainInstaller and installs the domain (the two
// pointer services, each one instance over its hand), the services (the camera port over
// ICameraService) and the use cases (nothing yet).
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths
#include "platform/serial/Serial.h"

namespace modules::guidance {

class ScreenPointer;
class WorldPointer;

class PointersDomainInstaller : public platform::di::IInstaller {
 public:
  // Set by PointersModuleInstaller before it installs this one.
  static inline platform::Ref<::modules::guidance::WorldPointer> WorldPointer;
  static inline platform::Ref<::modules::guidance::ScreenPointer> ScreenPointer;
  void InstallBindings(platform::di::Container& container) override;
};

class PointersServicesInstaller : public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

class PointersUseCasesInstaller : public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container&) override {}
};

class PointersModuleInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  platform::Ref<::modules::guidance::WorldPointer> _worldPointer;
  platform::Ref<::modules::guidance::ScreenPointer> _screenPointer;

  static void Describe(platform::serial::Fields<PointersModuleInstaller>& f);
  void InstallBindings(platform::di::Container& container) override;
};

// Makes "ScreenPointer", "WorldPointer" and "PointersModuleInstaller" known to content.
// Call once at start; again is harmless.
void RegisterPointerComponents();

}  // namespace modules::guidance
