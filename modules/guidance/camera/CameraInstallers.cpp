/*
 * Binds the camera and select service interfaces to single shared instances, with the camera
 * service built from the scene objects the installer names.
 */
#include "modules/guidance/camera/CameraInstallers.h"

#include "modules/guidance/camera/CameraBounds3d.h"
#include "modules/guidance/camera/CameraBounds3dZoom.h"
#include "modules/guidance/camera/CameraService.h"
#include "modules/guidance/camera/SelectService.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/SceneObject.h"

namespace modules::guidance {

void CameraModuleInstaller::Describe(platform::serial::Fields<CameraModuleInstaller>& f) {
  f("worldCamera", &CameraModuleInstaller::worldCamera)("worldCameraZoom", &CameraModuleInstaller::worldCameraZoom);
}

void CameraModuleInstaller::InstallBindings(platform::di::Container& container) {
  // A missing camera is only logged; the binding is still made, with an empty reference.
  if (!worldCamera.Get()) platform::Log::Error("'" + Owner().Path() + "': no world camera to bind");
  // Local copies let the factory capture the two references by value, so it doesn't depend on the
  // installer when the container calls it.
  platform::Ref<CameraBounds3d> camera = worldCamera;
  platform::Ref<CameraBounds3dZoom> zoom = worldCameraZoom;
  container.Bind<ICameraService>()
      .FromMethod([camera, zoom](platform::di::Container&) { return std::make_shared<CameraService>(camera, zoom); })
      .AsSingle();
}

void SelectModuleInstaller::InstallBindings(platform::di::Container& container) {
  container.Bind<ISelectService>().To<SelectService>().AsSingle();
}

}  // namespace modules::guidance
