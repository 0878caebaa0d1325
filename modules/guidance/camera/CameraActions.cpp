/*
 * Lets a state machine steer the camera through ICameraService. Injection stores the service, and
 * OnEnter fetches it with Service() and makes the call. Centring stays active until the service
 * reports the end of the move, while locking and unlocking finish inside OnEnter.
 */
#include "modules/guidance/camera/CameraActions.h"

#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/fsm/StateMachine.h"

namespace modules::guidance {

// A missing registration passes silently here; Service() reports it when an action is entered.
void CameraAction::Inject(platform::di::Container& container) { _cameraService = container.TryResolve<ICameraService>(); }

ICameraService* CameraAction::Service() {
  if (!_cameraService) platform::Log::Error("State machine '" + Owner().Path() + "': no camera service to act on");
  return _cameraService.get();
}

void CenterCameraOnElement::Describe(platform::serial::Fields<CenterCameraOnElement>& f) {
  f.Base<CameraAction>();
  f("SceneObject", &CenterCameraOnElement::SceneObject)("Duration", &CenterCameraOnElement::Duration);
}

void CenterCameraOnElement::Reset() {
  SceneObject = {};
  Duration = {};
}

void CenterCameraOnElement::OnEnter() {
  ICameraService* service = Service();
  platform::SceneObject* element = Get(SceneObject).Get();
  if (!service || !element) {
    // Service() has already logged its own absence, so only the missing object is reported here.
    if (service) platform::Log::Error("State machine '" + Owner().Path() + "': no object to centre the camera on");
    Finish();
    return;
  }
  // The callback holds the finisher rather than this action, and ignores the result, so a move
  // that ends with false also finishes the action.
  std::function<void()> finish = Finisher();
  service->CenterOn(element->GetTransform().Position(), Get(Duration))->Then([finish](bool) { finish(); });
}

void CenterCameraOnPoint::Describe(platform::serial::Fields<CenterCameraOnPoint>& f) {
  f.Base<CameraAction>();
  f("FocusPoint", &CenterCameraOnPoint::FocusPoint)("Duration", &CenterCameraOnPoint::Duration);
}

void CenterCameraOnPoint::Reset() {
  FocusPoint = {};
  Duration = {};
}

void CenterCameraOnPoint::OnEnter() {
  ICameraService* service = Service();
  if (!service) {
    Finish();
    return;
  }
  std::function<void()> finish = Finisher();
  service->CenterOn(Get(FocusPoint), Get(Duration))->Then([finish](bool) { finish(); });
}

void LockCamera::OnEnter() {
  if (ICameraService* service = Service()) service->Lock();
  Finish();
}

void LockCameraOnElement::Describe(platform::serial::Fields<LockCameraOnElement>& f) {
  f.Base<CameraAction>();
  f("SceneObject", &LockCameraOnElement::SceneObject);
}

// An empty reference goes to the service as nullptr; unlike centring, no error is logged for it
// here.
void LockCameraOnElement::OnEnter() {
  if (ICameraService* service = Service()) service->LockOnElement(Get(SceneObject).Get());
  Finish();
}

void UnlockCameraFromSceneElement::OnEnter() {
  if (ICameraService* service = Service()) service->Unlock();
  Finish();
}

}  // namespace modules::guidance
