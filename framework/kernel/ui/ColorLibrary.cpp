/*
 * Looks colours up with a linear scan and binds a snapshot of the asset, so changes made to the
 * asset after installation do not reach the bound library.
 */
#include "framework/kernel/ui/ColorLibrary.h"

#include <memory>

#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/ResourceLoading.h"

namespace framework {

// The key is compared and not kept, so a temporary string will do.
platform::Color ColorLibrary::GetAssociatedColor(std::string_view key) const {
  for (const ColorLibraryNode& node : colors)
    if (node.key == key) return node.color;
  return defaultColor;
}

void DIColorLibraryInstaller::InstallBindings(platform::di::Container& container) {
  if (!colorLibrary) {
    platform::Log::Error("#UI# DIColorLibraryInstaller has no ColorLibrary");
    return;
  }
  container.Bind<IColorLibrary>().FromInstance(std::make_shared<ColorLibrary>(*colorLibrary));
}

}  // namespace framework
