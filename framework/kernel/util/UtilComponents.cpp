/*
 * Makes RotateTargetByTouch known to the platform's component registry under a text name, through
 * one function call.
 */
#include "framework/kernel/util/UtilComponents.h"

#include "framework/kernel/util/RotateTargetByTouch.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"

namespace framework {

void RegisterUtilComponents() {
  platform::ComponentRegistry::Register<RotateTargetByTouch>("RotateTargetByTouch");
}

}  // namespace framework
