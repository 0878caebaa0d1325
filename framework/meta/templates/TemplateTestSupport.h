/*
 * Spreads the values of two JSON files over the client's models, its registries and the test
 * server, so that both sides start out in agreement. TemplateDataSet creates its shared objects on
 * construction; Bind hands them to a container and Load fills the same objects. Entities and the
 * dynamic model share their records, so a change made through the model is seen by the entity too.
 * The free functions wait for server answers and find the points that tests tap.
 */
#pragma once
// Test support: the template data set (assets/Template/) as the login reply would leave
// it, in the static and dynamic models and the registries, seeded at the loopback
// reference server too, and the services the template screens reach bound in one call.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "framework/kernel/collections/DataWarehouse.h"
#include "framework/kernel/data/GameDynamicModel.h"
#include "framework/kernel/data/GameStaticModel.h"
#include "framework/kernel/data/UserController.h"
#include "framework/meta/buildings/Building.h"
#include "framework/meta/buildings/BuildingSystem.h"
#include "framework/meta/buildings/DIBuildingServiceInstaller.h"
#include "framework/meta/characters/Character.h"
#include "framework/meta/items/DIItemServiceInstallers.h"
#include "framework/meta/items/Inventory.h"
#include "framework/meta/items/Item.h"
#include "framework/meta/items/ItemSystem.h"
#include "framework/rules/buildings/BuildingsController.h"
#include "framework/server/testing/MetaGameServer.h"
#include "framework/server/testing/ServerFixture.h"
#include "platform/di/Container.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Serial.h"
#include "platform/ui/RectTransform.h"

namespace framework::testing {

// Steps until the server has had the command and the call engine has nothing in flight.
inline bool StepUntilAnswered(ServerHarness& harness, const std::string& command) {
  // Both conditions are needed: the count shows that the request arrived, and the idle call engine
  // that its reply has been dealt with. An earlier request of the same command already satisfies
  // the count.
  return harness.StepUntil([&] { return harness.server.RequestCount(command) >= 1 && harness.CallEngine().IsLazy(); });
}

// The screen centre of a screen-space rect.
inline platform::Vec2 ScreenCentreOf(const platform::ui::RectTransform& rect) {
  // Corners 0 and 2 lie opposite each other, so the mean of the two is the centre: (100, 40) and
  // (300, 100) give (200, 70).
  platform::Vec3 corners[4];
  rect.GetWorldCorners(corners);
  return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

struct TemplateDataSet {
  // A fixed moment in seconds, so that nothing depends on the real clock. Tests set the server
  // time to it or to an offset from it.
  static constexpr int64_t NOW = 1700000000;
  using Json = platform::serial::Json;

  std::shared_ptr<morvane::buildings::BuildingsController> rules =
      std::make_shared<morvane::buildings::BuildingsController>();
  std::shared_ptr<GameStaticModel<>> staticModel = std::make_shared<GameStaticModel<>>();
  std::shared_ptr<GameDynamicModel> dynamicModel = std::make_shared<GameDynamicModel>();
  std::shared_ptr<DataWarehouse<Building>> buildings = std::make_shared<DataWarehouse<Building>>();
  std::shared_ptr<DataWarehouse<Character>> characters = std::make_shared<DataWarehouse<Character>>();
  std::shared_ptr<DataWarehouse<Item>> items = std::make_shared<DataWarehouse<Item>>();
  std::shared_ptr<DataWarehouse<Inventory>> inventories = std::make_shared<DataWarehouse<Inventory>>();
  std::shared_ptr<UserModel> profile = std::make_shared<UserModel>();

  // Everything the city and inventory screens inject; `user` shows `profile`.
  void Bind(platform::di::Container& c, UserController* user) {
    c.Bind<morvane::buildings::BuildingsController>().FromInstance(rules);
    c.Bind<IGameStaticModel>().FromInstance(staticModel);
    c.Bind<IGameDynamicModel>().FromInstance(dynamicModel);
    c.Bind<IWarehouse<Building>>().FromInstance(buildings);
    c.Bind<IWarehouse<Character>>().FromInstance(characters);
    c.Bind<IWarehouse<Item>>().FromInstance(items);
    c.Bind<IWarehouse<Inventory>>().FromInstance(inventories);
    c.Bind<UserModel>().FromInstance(profile);
    // The user is a component of the caller's engine and isn't owned here: it must exist before
    // this call and live as long as the container uses it.
    c.Bind<UserController>().FromInstance(user);
    c.BindFactory<Item, std::shared_ptr<const ItemStaticModel>, std::shared_ptr<ItemDynamicModel>>();
    DIBuildingServiceInstaller().InstallBindings(c);
    c.BindInterfacesAndSelfTo<BuildingSystem>().AsSingle();
    DIItemServiceInstaller().InstallBindings(c);
    c.Bind<ItemSystem>().AsSingle();
  }

  // Call inside ASSERT_NO_FATAL_FAILURE.
  void Load(MetaGameServer& meta) {
    auto data = platform::Resources::LoadJson("Template/GameData");
    auto player = platform::Resources::LoadJson("Template/Player");
    // ASSERT returns from the function at once, so a missing file leaves the models, the
    // registries and the server unfilled.
    ASSERT_TRUE(data && player);
    meta.SetStaticData(*data);
    meta.SetMainBuildingTemplate("MAIN");
    rules->main_building_id = "MAIN_BUILDING";
    // The static models go in first, because the item and inventory entities below look up their
    // templates by id.
    Fill<Building::StaticModel>((*data)["buildings"], [&](auto m) { staticModel->SetBuilding(m->id, m); });
    Fill<ResourceStaticModel>((*data)["resources"], [&](auto m) { staticModel->SetResource(m->id, m); });
    Fill<ItemStaticModel>((*data)["items"], [&](auto m) { staticModel->SetItem(m->id, m); });
    Fill<InventoryStaticModel>((*data)["inventories"], [&](auto m) { staticModel->SetInventory(m->id, m); });
    std::map<std::string, int32_t> amounts;
    for (const auto& [id, amount] : (*player)["resources"].items()) {
      // The profile and the server receive the same amounts, so a cost is judged alike on both
      // sides.
      profile->resources[id].SetValue(amount.get<int32_t>());
      amounts[id] = amount.get<int32_t>();
    }
    meta.SetResources(amounts);
    Fill<Building::DynamicModel>((*player)["buildings"], [&](auto r) {
      // Set before the record is handed on, so that the model and the server both count production
      // from NOW.
      r->lastProductionTime = NOW;
      dynamicModel->SetBuilding(r->id, r);
      meta.PutBuilding(*r);
    });
    // Items are registered before the inventories are built, since each inventory is given this
    // registry to find its contents in.
    Fill<ItemDynamicModel>((*player)["items"], [&](auto r) {
      dynamicModel->SetItem(r->id, r);
      items->Register(r->id, std::make_shared<Item>(staticModel->GetItem(r->templateId), r));
      meta.PutItem(*r);
    });
    Fill<InventoryDynamicModel>((*player)["inventories"], [&](auto r) {
      dynamicModel->SetInventory(r->id, r);
      auto inventory = std::make_shared<Inventory>();
      // The services go in before Init, so that they are in place when the inventory takes up its
      // template and record.
      inventory->SetServices(items, dynamicModel);
      inventory->Init(staticModel->GetInventory(r->templateId), r);
      inventories->Register(r->id, inventory);
      meta.PutInventory(*r);
    });
  }

 private:
  // Makes a fresh model for each entry, so take may keep the pointer. A failed entry ends only
  // this Fill and Load goes on with the next kind; the ASSERT_NO_FATAL_FAILURE around Load still
  // catches it.
  template <class T, class F>
  static void Fill(const Json& entries, F&& take) {
    for (const Json& entry : entries) {
      auto model = std::make_shared<T>();
      ASSERT_TRUE(platform::serial::Populate(*model, entry).ok()) << entry.dump();
      take(model);
    }
  }
};

}  // namespace framework::testing
