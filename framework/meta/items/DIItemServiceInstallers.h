#pragma once
// The installers of the items and inventories:
//   DIItemServiceInstaller       the item operations' calls (move, swap, remove, craft,
//                                improve), so the item system can send them
//   DIInventoryServiceInstaller  Inventory::Factory
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"

namespace framework {

class DIItemServiceInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

class DIInventoryServiceInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

// Makes both installers known to content. Again is harmless.
void RegisterItemComponents();

}  // namespace framework
