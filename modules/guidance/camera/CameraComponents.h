#pragma once
// Makes the camera and select modules known to content: the components "CameraBounds3d",
// "CameraBounds3dZoom", "CameraInsideVolume3d", "CameraModuleInstaller",
// "CameraGameInstaller", "SelectModuleInstaller", "GuidanceHost", and the state-machine
// actions "CenterCameraOnElement", "CenterCameraOnPoint", "LockCamera",
// "LockCameraOnElement", "UnlockCameraFromSceneElement". Call once at start; again is
// harmless.
namespace modules::guidance {

void RegisterCameraComponents();

}  // namespace modules::guidance
