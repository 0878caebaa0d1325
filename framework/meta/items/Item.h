#pragma once
// A thing the player owns: an item template and the record of one instance. The item's
// stat modifiers come from the instance record (each stat name with its modifier text,
// for the Equipped layer); the template's lists are only shown.
//
// Level reads the record's level + 1; a write stores the value in the record as it is,
// so writing Level 1 reads back 2 (what the game data and its callers expect). Quantity
// and level changes go straight into the record.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/collections/IModel.h"
#include "framework/meta/items/ItemEnums.h"
#include "framework/meta/stats/StatModifier.h"
#include "framework/records/ItemRecords.h"
#include "platform/di/Factory.h"

namespace framework {

class Item : public IModel {
 public:
  using Factory = platform::di::Factory<Item, std::shared_ptr<const ItemStaticModel>, std::shared_ptr<ItemDynamicModel>>;

  Item() = default;
  Item(std::shared_ptr<const ItemStaticModel> templateModel, std::shared_ptr<ItemDynamicModel> record) {
    Init(std::move(templateModel), std::move(record));
  }

  std::shared_ptr<const ItemStaticModel> Template;
  std::shared_ptr<ItemDynamicModel> Data;

  std::string Id() const override { return Data ? Data->id : std::string(); }
  void SetId(const std::string& id) override {
    if (Data) Data->id = id;
  }
  // Stores both records, parses the type and categories and rebuilds the modifiers.
  virtual void Init(std::shared_ptr<const ItemStaticModel> templateModel, std::shared_ptr<ItemDynamicModel> record);
  virtual void CreateAndSetModifiers();
  // The record's level + 1.
  virtual void LevelUp();
  virtual void Refresh() { CreateAndSetModifiers(); }

  std::string TemplateId() const { return Template ? Template->id : std::string(); }
  int32_t Level() const { return Data ? Data->level + 1 : 0; }
  void SetLevel(int32_t level) {
    if (Data) Data->level = level;
  }
  int32_t Quantity() const { return Data ? Data->quantity : 0; }
  void SetQuantity(int32_t quantity) {
    if (Data) Data->quantity = quantity;
  }
  const ItemType& Type() const { return *_type; }
  const std::vector<const ItemCategory*>& Categories() const { return _categories; }
  bool HasCategory(const ItemCategory& category) const;
  bool IsStackable() const { return Template && Template->is_stackable; }
  int32_t StackSize() const { return Template ? Template->stack_size : 0; }
  std::string DescriptionKey() const { return Template ? Template->definition_key : std::string(); }
  std::vector<std::string> StatsModified() const;
  std::vector<std::string> StatsModifiedValues() const;
  std::vector<std::string> StatsStaticModified() const;
  std::vector<std::string> StatsStaticModifiedValues() const;
  std::vector<std::string> CraftingMaterials() const;
  std::vector<int32_t> CraftingAmount() const;
  std::vector<std::string> CraftingStats() const;
  std::vector<int32_t> CraftingStatsAmount() const;
  std::string GetCraftingCurrency() const { return Template ? Template->crafting_currency : std::string(); }
  int32_t GetCraftingCost() const { return Template ? Template->crafting_cost : 0; }

  const std::vector<std::shared_ptr<StatModifier>>& Modifiers() const { return _modifiers; }

 private:
  const ItemType* _type = &ItemType::NONE;
  std::vector<const ItemCategory*> _categories;
  std::vector<std::shared_ptr<StatModifier>> _modifiers;
};

}  // namespace framework
