#include "framework/kernel/ui/KernelUiComponents.h"

#include "framework/kernel/ui/FilteredInputModule.h"
#include "platform/engine/ComponentRegistry.h"

namespace framework {

void RegisterKernelUiComponents() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<FilteredInputModule>("FilteredInputModule");
}

}  // namespace framework
