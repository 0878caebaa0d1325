#pragma once
// The meta game's installers. Core::DIWarehousesInstaller, DIBuildingInstaller and
// DICharacterInstaller go wherever the server layer's login call is built: the profile
// controller it needs takes the building system and the character registry.
//
//   Core::DIWarehousesInstaller  the nine registries, each single and eager, under its
//                                type and its IWarehouse
//   DIFactoriesInstaller         nothing
//   DIBuildingInstaller          Building::Factory; the buildings rules engine made with
//                                the installer; BuildingSystem single, under its
//                                interfaces too (the profile asks for IPremiumPriceSource)
//   DICharacterInstaller         ICharacterFactory to CharacterFactory, single and eager
//   DIItemInstaller              Item::Factory; ItemSystem single; and the item calls'
//                                creators, unless DIItemServiceInstaller bound them
//   DIPlayerInstaller            Core::Player single
#include <memory>

#include "platform/di/Installer.h"
#include "platform/engine/Component.h"

namespace framework {

namespace morvane::buildings {
class BuildingsController;
}

namespace Core {
class DIWarehousesInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};
}  // namespace Core

class DIFactoriesInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container&) override {}
};

class DIBuildingInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  DIBuildingInstaller();
  void InstallBindings(platform::di::Container& container) override;

 private:
  std::shared_ptr<morvane::buildings::BuildingsController> _engine;
};

class DICharacterInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

class DIItemInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

class DIPlayerInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

// Makes the meta game's installers and TaskInitWarehouses known to content ("Core.DIWarehousesInstaller",
// "DIFactoriesInstaller", "DIBuildingInstaller", "DICharacterInstaller", "DIItemInstaller",
// "DIPlayerInstaller", "DIChestInstaller", "DIGachaInstaller", "DIFriendSystemInstaller",
// "DISeasonsInstaller", "DIQuestsSystemInstaller", "DIInboxSystemInstaller").
// Again is harmless.
void RegisterMetaInstallerComponents();

}  // namespace framework
