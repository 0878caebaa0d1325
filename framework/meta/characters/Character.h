#pragma once
// A collectable unit of the meta game: a character template and the record of the
// player's character, with a health maximum read from a leveling curve at construction,
// and the items of its inventories that affect their owner equipped as stat modifiers.
//
// Construction runs in two steps so a subclass's SetupStats runs: the constructor makes
// the stats, then CompleteConstruction() runs SetupStats and equips the items (Make and
// CharacterFactory do both).
//
// A template whose health curve is missing or empty, or whose hp has fewer than two
// values, still builds: its health maximum is hp's first value (0 without one), with an
// error line naming the template. The maximum is not recomputed when the level changes.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/kernel/collections/IModel.h"
#include "framework/kernel/data/LevelingStaticModel.h"
#include "framework/meta/items/Inventory.h"
#include "framework/meta/items/Item.h"
#include "framework/meta/stats/Stat.h"
#include "framework/meta/stats/StatsCollection.h"
#include "framework/records/CharacterRecords.h"
#include "platform/core/OrderedMap.h"

namespace framework {

class Character : public IModel {
 public:
  using LevelingTable = platform::OrderedMap<std::shared_ptr<const LevelingStaticModel>>;
  // By inventory template id, in the order the record lists the inventories.
  using InventoryMap = platform::OrderedMap<std::shared_ptr<Inventory>>;

  Character(std::shared_ptr<const CharacterStaticModel> templateModel, std::shared_ptr<CharacterDynamicModel> record,
            LevelingTable leveling, InventoryMap inventories);
  ~Character() override = default;

  // Constructs and completes the construction.
  static std::shared_ptr<Character> Make(std::shared_ptr<const CharacterStaticModel> templateModel,
                                         std::shared_ptr<CharacterDynamicModel> record, LevelingTable leveling,
                                         InventoryMap inventories);
  // SetupStats, then every item of the inventories that affect their owner is equipped.
  void CompleteConstruction();

  std::shared_ptr<const CharacterStaticModel> Template;
  std::shared_ptr<CharacterDynamicModel> Data;
  std::shared_ptr<Character> EvolutionTarget;  // nothing sets it here

  std::string Id() const override { return Data ? Data->id : std::string(); }
  void SetId(const std::string& id) override {
    if (Data) Data->id = id;
  }
  std::string staticId() const { return TemplateId(); }
  std::string TemplateId() const { return Template ? Template->id : std::string(); }
  int32_t Level() const { return Data ? Data->level.Value() : 0; }
  void SetLevel(int32_t level) {
    if (Data) Data->level.SetValue(level);
  }
  int32_t ExperiencePoints() const { return Data ? Data->xp.Value() : 0; }
  void SetExperiencePoints(int32_t xp) {
    if (Data) Data->xp.SetValue(xp);
  }
  int32_t Fragments() const { return Data ? Data->fragments : 0; }
  void SetFragments(int32_t fragments) {
    if (Data) Data->fragments = fragments;
  }
  int32_t HealthPoints() const { return Data ? Data->current_health : 0; }
  void SetHealthPoints(int32_t health) {
    if (Data) Data->current_health = health;
  }
  std::string Name() const { return Template ? Template->name : std::string(); }
  int32_t Rarity() const { return Template ? Template->rarity : 0; }
  int32_t MaxLevel() const { return Template ? Template->max_level : 0; }
  std::vector<std::string> InventoriesIDs() const { return Data ? Data->inventories : std::vector<std::string>(); }

  // The stat of that type, or Stat::NullStat().
  const std::shared_ptr<IStat>& GetStat(const StatType& statType) const { return _stats.GetStat(statType); }
  float GetStatValue(const StatType& statType) const { return GetStat(statType)->GetCurrentValue(); }
  const StatsCollection& Stats() const { return _stats; }

  void EquipItems(std::span<const std::shared_ptr<Item>> items);
  void EquipItem(const std::shared_ptr<Item>& item);
  void UnEquipitem(const std::shared_ptr<Item>& item);
  void UnEquipItems(std::span<const std::shared_ptr<Item>> items);
  const std::vector<std::shared_ptr<Item>>& EquippedItems() const { return _equippedItems; }
  const InventoryMap& Inventories() const { return _inventories; }

  // "{record id}[{template id}]".
  virtual std::string ToString() const;

  // ceil((maximum - minimum) * curve[index] + minimum) in single precision, the index
  // being level * curve size / maxLevel (0 when maxLevel is 0) clamped to the curve.
  // Needs two limits and a non-empty curve.
  static float CalculateStatValue(std::span<const int32_t> statLimits, std::span<const float> curve, int32_t level,
                                  int32_t maxLevel);

 protected:
  // Runs once, after the stats exist and before the items are equipped.
  virtual void SetupStats() {}
  // The inventory of that template, or null.
  std::shared_ptr<Inventory> GetInventoryByTemplate(const std::string& inventoryTemplateID) const;

 private:
  float MaximumHealth() const;
  void EquipAllItems();

  LevelingTable _leveling;
  InventoryMap _inventories;
  std::vector<std::shared_ptr<Item>> _equippedItems;
  StatsCollection _stats;
  bool _completed = false;
};

}  // namespace framework
