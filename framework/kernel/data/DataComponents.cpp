/*
 * Enters TaskInitAnalytics in the component registry under that same text, the name by which
 * content refers to it.
 */
#include "framework/kernel/data/DataComponents.h"

#include "framework/kernel/data/TaskInitAnalytics.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"

namespace framework {

void RegisterDataComponents() { platform::ComponentRegistry::Register<TaskInitAnalytics>("TaskInitAnalytics"); }

}  // namespace framework
