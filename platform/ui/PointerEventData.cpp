/*
 * Finds the camera for a pointer's press or current hit through the raycaster stored in that hit,
 * and gives null when the raycaster reference is empty.
 */
#include "platform/ui/PointerEventData.h"

#include "platform/ui/GraphicRaycaster.h"

namespace platform::ui {

Camera* PointerEventData::PressEventCamera() const {
  BaseRaycaster* r = pointerPressRaycast.module.Get();
  return r ? r->EventCamera() : nullptr;
}

Camera* PointerEventData::EnterEventCamera() const {
  BaseRaycaster* r = pointerCurrentRaycast.module.Get();
  return r ? r->EventCamera() : nullptr;
}

}  // namespace platform::ui
