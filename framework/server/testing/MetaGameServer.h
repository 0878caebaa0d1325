#pragma once
// The meta game's commands on the loopback reference server, over a server-side state
// that tests seed: the building commands ("BuildingService/…") run the buildings rules
// engine at the request's "Time", the inventory commands ("InventoryService/Move",
// "…/Swap", "…/Remove") and the item commands ("Item/Craft", "ItemService/ImproveItem")
// change inventories and items. A refused operation answers result 2 with the rules'
// code; a done one answers "message" "ok", the changed records in "dynamicData" and the
// player's resources in "player" (the item calls: "model").
//
//   MetaGameServer meta(server);
//   meta.SetStaticData(gameDataJson);            // "buildings", "resources", "items", "inventories"
//   meta.SetResources({{"wood", 500}});
//   meta.PutInventory(record);
//
// All of it is guarded by one lock: handlers run on the server's thread.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/records/ItemRecords.h"
#include "framework/rules/buildings/BuildingsController.h"
#include "framework/server/testing/ReferenceServer.h"
#include "platform/serial/Serial.h"

namespace framework::testing {

class MetaGameServer {
 public:
  explicit MetaGameServer(ReferenceServer& server);
  MetaGameServer(const MetaGameServer&) = delete;
  MetaGameServer& operator=(const MetaGameServer&) = delete;

  // The definitions, as the game data holds them: arrays under "buildings", "resources",
  // "items" and "inventories" (each may be absent). Resource amounts start at "initial".
  void SetStaticData(const platform::serial::Json& gameData);
  // The template the main building is created from.
  void SetMainBuildingTemplate(std::string templateId);
  void SetResources(const std::map<std::string, int32_t>& amounts);
  void PutBuilding(const morvane::buildings::BuildingDynamicModel& record);
  void PutInventory(const InventoryDynamicModel& record);
  void PutItem(const ItemDynamicModel& record);

  int32_t Resource(const std::string& id) const;
  std::shared_ptr<const morvane::buildings::BuildingDynamicModel> Building(const std::string& id) const;
  std::shared_ptr<const InventoryDynamicModel> Inventory(const std::string& id) const;
  std::shared_ptr<const ItemDynamicModel> Item(const std::string& id) const;

 private:
  using Json = platform::serial::Json;
  struct Changes {
    std::vector<std::string> buildings, inventories, items;
  };

  void AddBuildingCommands(ReferenceServer& server);
  void AddItemCommands(ReferenceServer& server);
  ServerReply Done(const Changes& changes, const char* playerKey) const;
  ServerReply Refused(int32_t code) const { return ServerReply::Refused(code); }
  ServerReply Swap(const ServerRequest& request);
  ServerReply Move(const ServerRequest& request);
  ServerReply Remove(const ServerRequest& request);
  ServerReply Improve(const ServerRequest& request);
  ServerReply Craft(const ServerRequest& request);
  // The inventory's first slot, by its template's categories, that is free and accepts
  // the item's template; -1 when none.
  int32_t FreeSlotFor(const InventoryDynamicModel& inventory, const ItemStaticModel& item) const;
  // The item of that template in the inventory (the first with a quantity, else the last).
  std::shared_ptr<ItemDynamicModel> ItemOfTemplate(const InventoryDynamicModel& inventory,
                                                   const std::string& templateId) const;

  mutable std::mutex _mutex;
  morvane::buildings::BuildingsController _engine;
  std::string _mainBuildingTemplate;
  std::map<std::string, std::shared_ptr<ItemStaticModel>> _itemTemplates;
  std::map<std::string, std::shared_ptr<InventoryStaticModel>> _inventoryTemplates;
  std::map<std::string, std::shared_ptr<InventoryDynamicModel>> _inventories;
  std::map<std::string, std::shared_ptr<ItemDynamicModel>> _items;
};

}  // namespace framework::testing
