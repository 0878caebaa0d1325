#pragma once
// Turns `target` about its own up axis as the pointer drags over this object: one screen
// pixel to the right turns it one degree the negative way.
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/serial/Fwd.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UIBehaviour.h"

namespace framework {

class RotateTargetByTouch : public platform::ui::UIBehaviour, public platform::ui::IDragHandler {
 public:
  platform::Ref<platform::SceneObject> target;

  static void Describe(platform::serial::Fields<RotateTargetByTouch>& f);

  void OnDrag(platform::ui::PointerEventData& eventData) override;
};

}  // namespace framework
