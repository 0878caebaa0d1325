/*
 * Turns each drag event into a rotation step on a target object.
 */
#include "framework/kernel/util/RotateTargetByTouch.h"

#include "platform/core/Math.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/ui/PointerEventData.h"

namespace framework {

void RotateTargetByTouch::Describe(platform::serial::Fields<RotateTargetByTouch>& f) {
  f("target", &RotateTargetByTouch::target);
}

void RotateTargetByTouch::OnDrag(platform::ui::PointerEventData& eventData) {
  // Fetched again on each drag, so a target that is unset or gone simply ends the turning.
  platform::SceneObject* turned = target.Get();
  if (!turned) return;
  platform::Transform& transform = turned->GetTransform();
  // Multiplied on the right to turn about the target's own axis: 10 pixels give -10 degrees.
  transform.SetLocalRotation(transform.LocalRotation() * platform::math::AngleAxis(-eventData.delta.x, platform::math::UP));
}

}  // namespace framework
