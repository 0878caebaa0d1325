/*
 * Registers the object pool and the two untyped controllers with the component registry, each
 * under its own class name, so a component can be requested by string.
 */
#include "framework/kernel/mvc/MvcComponents.h"

#include "framework/kernel/mvc/ObjectPool.h"
#include "framework/kernel/mvc/PooledByTypeController.h"
#include "platform/engine/ComponentRegistration.h"

namespace framework {

void RegisterMvcComponents() {
  platform::ComponentRegistry::Register<ObjectPool>("ObjectPool");
  platform::ComponentRegistry::Register<GenericPooledController>("GenericPooledController");
  platform::ComponentRegistry::Register<PooledByTypeController>("PooledByTypeController");
}

}  // namespace framework
