#pragma once
// The camera and select modules' installers, placed in content as components:
// CameraModuleInstaller binds ICameraService to one CameraService over the drag camera
// and zoom it names (those two reach only the service); CameraGameInstaller is the same
// under the game's name; SelectModuleInstaller binds ISelectService to one SelectService.
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths
#include "platform/serial/Serial.h"

namespace modules::guidance {

class CameraBounds3d;
class CameraBounds3dZoom;

class CameraModuleInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  platform::Ref<CameraBounds3d> worldCamera;
  platform::Ref<CameraBounds3dZoom> worldCameraZoom;

  static void Describe(platform::serial::Fields<CameraModuleInstaller>& f);
  void InstallBindings(platform::di::Container& container) override;
};

class CameraGameInstaller : public CameraModuleInstaller {
 public:
  static void Describe(platform::serial::Fields<CameraGameInstaller>& f) { f.Base<CameraModuleInstaller>(); }
};

class SelectModuleInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

}  // namespace modules::guidance
