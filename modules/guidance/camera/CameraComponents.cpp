/*
 * Registers the camera and select modules' components and state-machine actions under fixed names,
 * all in one function that keeps no state of its own. The state machine's own components are
 * registered first, then this module's components, then its actions.
 */
#include "modules/guidance/camera/CameraComponents.h"

#include "modules/guidance/camera/CameraActions.h"
#include "modules/guidance/camera/CameraBounds3d.h"
#include "modules/guidance/camera/CameraBounds3dZoom.h"
#include "modules/guidance/camera/CameraInsideVolume3d.h"
#include "modules/guidance/camera/CameraInstallers.h"
#include "modules/guidance/camera/GuidanceHost.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/fsm/StateMachine.h"

namespace modules::guidance {

void RegisterCameraComponents() {
  platform::fsm::RegisterFsmComponents();
  // The string is the key that content uses, apart from the C++ name: changing it breaks content
  // that refers to it.
  platform::ComponentRegistry::Register<CameraBounds3d>("CameraBounds3d");
  platform::ComponentRegistry::Register<CameraBounds3dZoom>("CameraBounds3dZoom");
  platform::ComponentRegistry::Register<CameraInsideVolume3d>("CameraInsideVolume3d");
  platform::ComponentRegistry::Register<CameraModuleInstaller>("CameraModuleInstaller");
  platform::ComponentRegistry::Register<CameraGameInstaller>("CameraGameInstaller");
  platform::ComponentRegistry::Register<SelectModuleInstaller>("SelectModuleInstaller");
  platform::ComponentRegistry::Register<GuidanceHost>("GuidanceHost");
  // Actions go through the state machine's registration instead of the component registry, so a
  // new action belongs in this group.
  platform::fsm::RegisterFsmAction<CenterCameraOnElement>("CenterCameraOnElement");
  platform::fsm::RegisterFsmAction<CenterCameraOnPoint>("CenterCameraOnPoint");
  platform::fsm::RegisterFsmAction<LockCamera>("LockCamera");
  platform::fsm::RegisterFsmAction<LockCameraOnElement>("LockCameraOnElement");
  platform::fsm::RegisterFsmAction<UnlockCameraFromSceneElement>("UnlockCameraFromSceneElement");
}

}  // namespace modules::guidance
