#pragma once
// The camera service's operations as state-machine actions. Each takes the camera service
// from the machine's injection; without one it logs and finishes, so the machine goes on.
#include <memory>

#include "modules/guidance/camera/ICameraService.h"
#include "platform/fsm/FsmAction.h"

namespace modules::guidance {

class CameraAction : public platform::fsm::FsmAction {
 public:
  static void Describe(platform::serial::Fields<CameraAction>&) {}
  void Inject(platform::di::Container& container) override;

 protected:
  // The service, or nullptr after logging why this action cannot run.
  ICameraService* Service();

  std::shared_ptr<ICameraService> _cameraService;
};

// Centres on the object's position; finishes when the move has ended.
class CenterCameraOnElement : public CameraAction {
 public:
  platform::fsm::FsmVar<platform::Ref<platform::SceneObject>> SceneObject;
  platform::fsm::FsmVar<float> Duration;
  static void Describe(platform::serial::Fields<CenterCameraOnElement>& f);
  void OnEnter() override;
  void Reset() override;
};

class CenterCameraOnPoint : public CameraAction {
 public:
  platform::fsm::FsmVar<platform::Vec3> FocusPoint;
  platform::fsm::FsmVar<float> Duration;
  static void Describe(platform::serial::Fields<CenterCameraOnPoint>& f);
  void OnEnter() override;
  void Reset() override;
};

class LockCamera : public CameraAction {
 public:
  static void Describe(platform::serial::Fields<LockCamera>& f) { f.Base<CameraAction>(); }
  void OnEnter() override;
};

class LockCameraOnElement : public CameraAction {
 public:
  platform::fsm::FsmVar<platform::Ref<platform::SceneObject>> SceneObject;
  static void Describe(platform::serial::Fields<LockCameraOnElement>& f);
  void OnEnter() override;
  void Reset() override { SceneObject = {}; }
};

class UnlockCameraFromSceneElement : public CameraAction {
 public:
  static void Describe(platform::serial::Fields<UnlockCameraFromSceneElement>& f) { f.Base<CameraAction>(); }
  void OnEnter() override;
};

}  // namespace modules::guidance
