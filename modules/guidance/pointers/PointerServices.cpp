/*
 * Shows and hides the two hands by switching their scene objects on and off around the hands' own
 * animations. A show activates the object before starting the hand's steps, and a hide deactivates
 * it only once the hand has had time to leave. The service times the screen hand's hide itself
 * with a sequence, while the world hand reports the end of its own. Each call looks its hand up
 * afresh, and without one it returns and drops the callback.
 */
#include "modules/guidance/pointers/PointerServices.h"

#include "modules/guidance/camera/CameraBounds3dZoom.h"
#include "modules/guidance/pointers/ScreenPointer.h"
#include "modules/guidance/pointers/WorldPointer.h"
#include "platform/engine/SceneObject.h"
#include "platform/media/Animator.h"
#include "platform/tween/Tweens.h"

namespace modules::guidance {

ScreenPointerService::ScreenPointerService(platform::Ref<ScreenPointer> pointer) : _pointer(pointer) {
  if (ScreenPointer* p = _pointer.Get()) {
    p->Initialize();
    p->Owner().SetActive(false);
  }
}

void ScreenPointerService::ShowScreenPointer(platform::ui::RectTransform* element, const platform::Vec2& offset,
                                             bool isStatic, std::function<void()> onFinished) {
  // A hide left running would switch the hand off up to 0.25 seconds after this show. Killing it
  // also drops that hide's callback.
  _hideSequence.Kill();
  ScreenPointer* p = _pointer.Get();
  if (!p) return;
  p->Owner().SetActive(true);
  p->ShowPointerOver(element, offset, isStatic, std::move(onFinished));
}

void ScreenPointerService::HideScreenPointer(std::function<void()> onFinished) {
  _hideSequence.Kill();
  ScreenPointer* p = _pointer.Get();
  if (!p) return;
  p->KillSequence();  // a show still on its way is replaced by the hide
  // The steps capture a copy of the Ref and look the hand up when they run, so a hand destroyed
  // during the wait is skipped while onFinished still gets its call.
  platform::Ref<ScreenPointer> pointer = _pointer;
  _hideSequence = platform::tween::NewSequence();
  _hideSequence.SetId(ScreenPointer::SEQUENCE_ID);
  _hideSequence.AppendCallback([pointer] {
    if (ScreenPointer* sp = pointer.Get()) sp->Hide();
  });
  _hideSequence.AppendInterval(HIDE_SECONDS);
  _hideSequence.AppendCallback([pointer] {
    if (ScreenPointer* sp = pointer.Get()) sp->Owner().SetActive(false);
  });
  if (onFinished) _hideSequence.AppendCallback(std::move(onFinished));
}

WorldPointerService::WorldPointerService(platform::Ref<WorldPointer> pointer) : _pointer(pointer) {
  if (WorldPointer* p = _pointer.Get()) p->Owner().SetActive(false);
}

void WorldPointerService::ShowWorldPointer(const platform::Vec3& worldPoint, std::function<void()> onFinished) {
  WorldPointer* p = _pointer.Get();
  if (!p) return;
  p->Owner().SetActive(true);
  p->Show(worldPoint, std::move(onFinished));
}

void WorldPointerService::ShowWorldPointer(platform::SceneObject* worldObject, const platform::Vec3& offset,
                                           std::function<void()> onFinished) {
  WorldPointer* p = _pointer.Get();
  if (!p) return;
  p->Owner().SetActive(true);
  p->Follow(worldObject, offset, std::move(onFinished));
}

void WorldPointerService::HideWorldPointer(std::function<void()> onFinished) {
  WorldPointer* p = _pointer.Get();
  if (!p) return;
  platform::Ref<WorldPointer> pointer = _pointer;
  // The object goes inactive before onFinished runs, so a callback that shows the hand again is
  // not undone.
  p->Hide([pointer, onFinished = std::move(onFinished)] {
    if (WorldPointer* wp = pointer.Get()) wp->Owner().SetActive(false);
    if (onFinished) onFinished();
  });
}

platform::Camera* PointersCameraService::Camera() const { return _cameraService ? _cameraService->Camera() : nullptr; }

float PointersCameraService::ZoomFactor() const {
  CameraBounds3dZoom* zoom = _cameraService ? _cameraService->WorldCameraZoom() : nullptr;
  return zoom ? zoom->ZoomFactor() : 0.0f;
}

}  // namespace modules::guidance
