#pragma once
// The player's item operations: move and swap between slots, remove a quantity, improve
// an item with materials, craft one from materials and a currency. Each checks its
// inputs, changes the local models at once (inventories, items, profile resources),
// sends its server call and answers an ErrorCodes value (ItemsNone when sent). When the
// server refuses, or its reply leaves the models otherwise than the local change, a
// SyncErrorEvent goes on the bus: the restart that follows brings back a consistent
// state. Nothing is rolled back here.
//
// Inputs that would take a quantity below zero are refused: a removal of 0 or less
// (ItemsNoQuantity), a negative material amount or crafting cost (ItemsInvalidOperation);
// materials named twice are checked against their summed amount. A move exchanges the two
// slots, which is what its reply is checked against. A craft checks the currency and the
// materials before it makes the instance, so a refused craft leaves nothing behind.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/kernel/collections/IWarehouse.h"
#include "framework/meta/items/Inventory.h"
#include "framework/meta/items/Item.h"
#include "platform/di/Injectable.h"

namespace framework {

class CallBase;
class CallFactory;
class IGameDynamicModel;
class IGameStaticModel;
class IMessageBusGlobalSubscriber;
class ServerTimeController;
class UserController;

class ItemSystem : public platform::di::IInjectable {
 public:
  using Answer = std::function<void(bool)>;
  // Quantities by item id.
  using Materials = std::map<std::string, int32_t>;

  virtual ~ItemSystem() = default;

  void Inject(platform::di::Container& container) override;

  // Swap when the inventories are one, else Move.
  int32_t MoveOrSwap(const std::string& sourceInventoryId, int32_t sourceSlotId, const std::string& targetInventoryId,
                     int32_t targetSlotId);
  int32_t Move(const std::string& sourceInventoryId, int32_t sourceSlotId, const std::string& targetInventoryId,
               int32_t targetSlotId);
  int32_t Swap(const std::string& inventoryId, int32_t sourceSlotId, int32_t targetSlotId);
  int32_t Remove(const std::string& inventoryId, int32_t slotId, int32_t quantity);
  // callback(true) when the server agreed; false, then a SyncErrorEvent, when it refused.
  int32_t ImproveItem(const std::string& itemId, const std::shared_ptr<Inventory>& resourcesInventory,
                      Answer callback);
  // Crafts the item's own instance.
  int32_t CraftItem(const std::shared_ptr<Item>& item, const std::shared_ptr<Inventory>& resorucesInventory,
                    Answer OnFinish, int32_t quantity);
  // Crafts the inventory's item of the template, or a new one when it holds none.
  int32_t CraftItem(const std::string& templateId, const std::shared_ptr<Inventory>& resorucesInventory,
                    Answer OnFinish, int32_t quantity);
  virtual int32_t doCraftItem(const std::string& itemId, const std::string& templateId,
                              const std::shared_ptr<Inventory>& resourcesInventory, Answer OnFinish, int32_t quantity);

  // A new item of the template with quantity 1, under an id no held item has; stored
  // nowhere.
  std::shared_ptr<Item> CreateNewItem(const std::string& templateId);

  bool ValidateCraftItem(const std::string& TemplateId, const Materials& usedMaterials,
                         const std::shared_ptr<Inventory>& resourcesInventory, int32_t newResourceAmount,
                         int32_t slotPostion) const;
  bool ValidateImproveItem(const std::string& itemId, int32_t newLevel, const Materials& usedMaterials,
                           const std::shared_ptr<Inventory>& resourcesInventory) const;

 private:
  struct Need {
    std::shared_ptr<Item> item;
    int32_t amount;
  };
  // The material items and their summed amounts, or the code that refuses them.
  int32_t CheckMaterials(const ItemStaticModel& templateModel, const Inventory& inventory,
                         std::vector<Need>& needs) const;
  bool ValidateSlots(const std::string& sourceInventoryId, int32_t sourceSlotId, const std::string& expectedAtSource,
                     const std::string& targetInventoryId, int32_t targetSlotId,
                     const std::string& expectedAtTarget) const;
  bool MaterialsMatch(const ItemStaticModel& templateModel, const Materials& usedMaterials,
                      const Inventory& inventory, bool logMismatch) const;
  void PostSyncError(const CallBase& call) const;
  int64_t Now() const;

  std::shared_ptr<IGameStaticModel> _staticModel;
  std::shared_ptr<IGameDynamicModel> _dynamicModel;
  std::shared_ptr<IWarehouse<Item>> _items;
  std::shared_ptr<IWarehouse<Inventory>> _inventories;
  std::shared_ptr<IMessageBusGlobalSubscriber> _bus;
  std::shared_ptr<ServerTimeController> _serverTime;
  std::shared_ptr<CallFactory> _calls;
  std::shared_ptr<Item::Factory> _itemFactory;
  std::shared_ptr<UserController> _user;
};

}  // namespace framework
