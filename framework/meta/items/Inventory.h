#pragma once
// A numbered set of slots, each holding at most one item id, over an inventory template
// and the record of the player's inventory. Placement changes go straight into the
// record; the items themselves are the item registry's.
//
// Placement, as the server places (its reply is the authority):
// - slot i accepts the category CategoriesAllowed[i] (ALL accepts every item); an
//   occupied slot accepts only an item of the same template;
// - AddItem takes the first valid slot of the largest size, also past the current
//   level's Size;
// - an item whose template is already held is added to that item's quantity (at least 1)
//   and stays out of the slots, whatever is_stackable and stack_size say.
// Positions outside CategoriesAllowed and levels outside the template's lists answer
// false, none or 0 with an error line.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/collections/IModel.h"
#include "framework/kernel/collections/IWarehouse.h"
#include "framework/meta/items/Item.h"
#include "framework/meta/items/ItemEnums.h"
#include "framework/records/ItemRecords.h"
#include "platform/di/Factory.h"
#include "platform/di/Injectable.h"

namespace framework {

class IGameDynamicModel;

class Inventory : public IModel, public platform::di::IInjectable {
 public:
  using Factory = platform::di::Factory<Inventory, std::shared_ptr<const InventoryStaticModel>,
                                        std::shared_ptr<InventoryDynamicModel>>;

  Inventory() = default;
  Inventory(std::shared_ptr<const InventoryStaticModel> templateModel, std::shared_ptr<InventoryDynamicModel> record) {
    Init(std::move(templateModel), std::move(record));
  }

  // The item registry and the dynamic model.
  void Inject(platform::di::Container& container) override;
  void SetServices(std::shared_ptr<IWarehouse<Item>> items, std::shared_ptr<IGameDynamicModel> dynamicModel);

  std::shared_ptr<const InventoryStaticModel> Template;
  std::shared_ptr<InventoryDynamicModel> Data;

  std::string Id() const override { return Data ? Data->id : std::string(); }
  void SetId(const std::string& id) override {
    if (Data) Data->id = id;
  }
  virtual void Init(std::shared_ptr<const InventoryStaticModel> templateModel,
                    std::shared_ptr<InventoryDynamicModel> record);

  std::string TemplateId() const { return Template ? Template->id : std::string(); }
  int32_t Level() const { return Data ? Data->level : 0; }
  bool IsOwnerAffected() const { return Template && Template->affect_owner; }
  // The slot count and the upgrade price at the record's level.
  int32_t Size() const;
  int32_t UpgradeCost() const;
  // One category per slot of the largest size; fixed at Init.
  const std::vector<const ItemCategory*>& CategoriesAllowed() const { return _categoriesAllowed; }

  std::shared_ptr<Item> GetItemBySlotPosition(int32_t position) const;
  std::shared_ptr<Item> GetItemById(const std::string& itemId) const;
  bool Contains(const std::string& itemId) const;
  // The registry's items of the occupied slots, in slot order; ids it does not hold are
  // skipped.
  std::vector<std::shared_ptr<Item>> GetItems() const;
  // The first held item of that template with a quantity above 0, else the last one
  // found, else none.
  std::shared_ptr<Item> GetitemByTemplate(const std::string& templateName) const;

  bool IsValidSlot(int32_t slotIndex, const Item* item) const;
  bool CanStoreItem(const Item* item) const { return FindFreeValidSlotForItem(item) >= 0; }
  bool AddItem(const std::shared_ptr<Item>& item);
  bool AddItemAtSlot(int32_t slotPosition, const std::shared_ptr<Item>& item);

  void SetOrRemoveSlot(int32_t position, const std::string& itemId);
  // Frees the position and deletes the item it held from the registry and the dynamic model.
  void RemoveSlot(int32_t slotId);
  // Frees the first slot holding the item's id; the item stays where it is registered.
  void Remove(const Item& item);
  void Remove(const Slot& slot);

  // The position holding the item, or the item of its template that is held; an item of
  // a template not held is registered in the item registry first. -1 when none.
  int32_t GetSlotPostion(const std::shared_ptr<Item>& item);
  int32_t GetSlotPostion(const std::string& itemID) const;

 private:
  int32_t FindFreeValidSlotForItem(const Item* item) const;
  bool DoAddItemAtSlot(int32_t slotPosition, const std::shared_ptr<Item>& item);
  std::shared_ptr<Item> FindItem(const std::string& itemId) const;

  std::shared_ptr<IWarehouse<Item>> _items;
  std::shared_ptr<IGameDynamicModel> _dynamicModel;
  std::vector<const ItemCategory*> _categoriesAllowed;
};

}  // namespace framework
