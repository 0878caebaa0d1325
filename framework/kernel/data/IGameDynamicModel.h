#pragma once
// The player's state as the server last reported it. Replies that carry "dynamicData"
// merge into it piece by piece: a reply that names one building updates that building in
// place (services that hold it keep the same object) and leaves the others alone. Lookups
// answer shared records as their framework types, or null for an id that is not held;
// the generic model answers its own record types under the same names.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/data/GameVariableModel.h"
#include "framework/kernel/util/DateTime.h"
#include "framework/records/CharacterRecords.h"
#include "framework/records/ChestRecords.h"
#include "framework/records/FriendRecords.h"
#include "framework/records/ItemRecords.h"
#include "framework/records/ProgressRecords.h"
#include "framework/records/QuestRecords.h"
#include "framework/records/SaleRecords.h"
#include "framework/rules/buildings/BuildingDynamicModel.h"
#include "platform/core/OrderedMap.h"
#include "platform/serial/Fwd.h"

namespace framework {

using BuildingDynamicModel = morvane::buildings::BuildingDynamicModel;
using GameVariables = platform::OrderedMap<GameVariableModel>;

// The server variables whose names begin with a prefix, in the map's order, walked
// afresh by each loop; each step yields a pointer to the variable in the map. Must not be
// walked while a reply changes the variables.
class GameVariableSelection {
 public:
  using Values = platform::OrderedMapSelection<GameVariableModel>;

  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = const GameVariableModel*;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = value_type;

    iterator() = default;
    explicit iterator(Values::iterator at) : _at(std::move(at)) {}
    value_type operator*() const { return &*_at; }
    iterator& operator++() {
      ++_at;
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const iterator& other) const { return _at == other._at; }

   private:
    Values::iterator _at;
  };

  GameVariableSelection(const GameVariables& variables, std::string prefix)
      : _values(variables, [prefix = std::move(prefix)](const std::string& name, const GameVariableModel&) {
          return name.starts_with(prefix);
        }) {}
  iterator begin() const { return iterator(_values.begin()); }
  iterator end() const { return iterator(_values.end()); }

 private:
  Values _values;
};

class IGameDynamicModel {
 public:
  template <class T>
  using Record = std::shared_ptr<T>;
  using Ids = std::vector<std::string>;

  virtual ~IGameDynamicModel() = default;

  // The ids of each kind in the server's order, as they are now. Characters leaves out
  // the main character ("MAIN_PLAYER").
  virtual Ids Players() const = 0;
  virtual Ids Characters() const = 0;
  virtual Ids Items() const = 0;
  virtual Ids Buildings() const = 0;
  virtual Ids Inventories() const = 0;
  virtual Ids Progress() const = 0;
  virtual Ids Quests() const = 0;
  virtual Ids QuestsGroups() const = 0;
  virtual Ids Statistics() const = 0;
  virtual Ids Sales() const = 0;
  virtual Ids IncrementalSales() const = 0;
  virtual Ids PlayerChests() const = 0;
  virtual Ids FreeChests() const = 0;

  Record<PlayerDynamicModel> GetPlayer(const std::string& id) const { return FindPlayer(id); }
  Record<CharacterDynamicModel> GetCharacter(const std::string& id) const { return FindCharacter(id); }
  Record<ItemDynamicModel> GetItem(const std::string& id) const { return FindItem(id); }
  Record<BuildingDynamicModel> GetBuilding(const std::string& id) const { return FindBuilding(id); }
  Record<InventoryDynamicModel> GetInventory(const std::string& id) const { return FindInventory(id); }
  Record<QuestDynamicModel> GetQuest(const std::string& id) const { return FindQuest(id); }
  Record<QuestGroupDynamicModel> GetQuestGroup(const std::string& id) const { return FindQuestsGroup(id); }
  Record<StatisticsDynamicModel> GetStatistic(const std::string& id) const { return FindStatistic(id); }
  Record<SaleDynamicModel> GetSale(const std::string& id) const { return FindSale(id); }
  Record<IncrementalSaleDynamicModel> GetIncrementalSale(const std::string& id) const { return FindIncrementalSale(id); }
  Record<ChestDynamicModel> GetPlayerChest(const std::string& id) const { return FindPlayerChest(id); }
  Record<ChestDynamicModel> GetFreeChest(const std::string& id) const { return FindFreeChest(id); }
  // The first inventory, in order, whose templateId is the argument.
  Record<InventoryDynamicModel> GetInventoryByTemplateId(const std::string& templateId) const {
    return FindInventoryByTemplateId(templateId);
  }
  // The progress entry stored under the template id.
  Record<ProgressDynamicModel> GetProgressByTemplateId(const std::string& templateId) const {
    return FindProgress(templateId);
  }
  // That entry's currentLevel, or -1 without one.
  virtual int32_t GetProgressLevel(const std::string& templateId) const = 0;
  Record<InBoxModel> GetInbox() const { return FindInbox(); }
  // The character under main_player_id.
  Record<CharacterDynamicModel> GetMainCharacter() const { return FindMainCharacter(); }
  std::vector<Record<BuildingDynamicModel>> GetBuildingsArray() const { return AllBuildings(); }

  // Each stores the record under the id, replacing one there; a record that is not of the
  // model's type for its kind is stored as an empty entry. Nothing is merged.
  virtual void SetPlayer(const std::string& id, Record<PlayerDynamicModel> record) = 0;
  virtual void SetCharacter(const std::string& id, Record<CharacterDynamicModel> record) = 0;
  virtual void SetItem(const std::string& id, Record<ItemDynamicModel> record) = 0;
  virtual void SetBuilding(const std::string& id, Record<BuildingDynamicModel> record) = 0;
  virtual void SetInventory(const std::string& id, Record<InventoryDynamicModel> record) = 0;
  virtual void SetProgress(const std::string& id, Record<ProgressDynamicModel> record) = 0;
  virtual void SetQuest(const std::string& id, Record<QuestDynamicModel> record) = 0;
  virtual void SetQuestsGroup(const std::string& id, Record<QuestGroupDynamicModel> record) = 0;
  virtual void SetStatistic(const std::string& id, Record<StatisticsDynamicModel> record) = 0;
  virtual void SetSale(const std::string& id, Record<SaleDynamicModel> record) = 0;
  virtual void SetIncrementalSale(const std::string& id, Record<IncrementalSaleDynamicModel> record) = 0;
  virtual void SetPlayerChest(const std::string& id, Record<ChestDynamicModel> record) = 0;
  virtual void SetFreeChest(const std::string& id, Record<ChestDynamicModel> record) = 0;

  // Nothing happens for an id that is not held.
  virtual void RemovePlayer(const std::string& id) = 0;
  virtual void RemoveCharacter(const std::string& id) = 0;
  virtual void RemoveItem(const std::string& id) = 0;
  virtual void RemoveBuilding(const std::string& id) = 0;
  virtual void RemoveInventory(const std::string& id) = 0;
  virtual void RemoveProgress(const std::string& id) = 0;
  virtual void RemoveQuest(const std::string& id) = 0;
  virtual void RemoveQuestsGroup(const std::string& id) = 0;
  virtual void RemoveStatistic(const std::string& id) = 0;
  virtual void RemoveSale(const std::string& id) = 0;
  virtual void RemoveIncrementalSale(const std::string& id) = 0;
  virtual void RemovePlayerChest(const std::string& id) = 0;
  virtual void RemoveFreeChest(const std::string& id) = 0;

  // GetCharacterCount includes the main character.
  virtual int32_t GetPlayerCount() const = 0;
  virtual int32_t GetCharacterCount() const = 0;
  virtual int32_t GetItemCount() const = 0;
  virtual int32_t GetBuildingCount() const = 0;
  virtual int32_t GetInventoryCount() const = 0;
  virtual int32_t GetProgressCount() const = 0;
  virtual int32_t GetQuestsCount() const = 0;
  virtual int32_t GetQuestsGroupsCount() const = 0;
  virtual int32_t GetStatisticsCount() const = 0;
  virtual int32_t GetSalesCount() const = 0;
  virtual int32_t GetIncrementalSalesCount() const = 0;
  virtual int32_t GetPlayerChestsCount() const = 0;
  virtual int32_t GetFreeChestsCount() const = 0;

  // The JSON text of a whole map, from id to record.
  virtual std::string GetSerializedPlayerData() const = 0;
  virtual std::string GetSerializedCharacterData() const = 0;
  virtual std::string GetSerializedItemsData() const = 0;
  virtual std::string GetSerializedBuildingsData() const = 0;
  virtual std::string GetSerializedInventoryData() const = 0;
  virtual std::string GetSerializedProgressData() const = 0;
  virtual std::string GetSerializedQuestsData() const = 0;
  virtual std::string GetSerializedQuestsGroupsData() const = 0;
  virtual std::string GetSerializedStatisticsData() const = 0;
  virtual std::string GetSerializedSalesData() const = 0;
  virtual std::string GetSerializedIncrementalSalesData() const = 0;
  virtual std::string GetSerializedPlayerChestData() const = 0;
  virtual std::string GetSerializedFreeChestData() const = 0;

  // The server variable of that name read as its type, or the default: silently when
  // there is no such variable, with an error line for another type or a value that does
  // not parse.
  virtual int64_t GetVariableLong(const std::string& name, int64_t defaultValue) const = 0;
  virtual std::string GetVariableString(const std::string& name, const std::string& defaultValue) const = 0;
  virtual DateTime GetVariableDateTime(const std::string& name, const DateTime& defaultValue) const = 0;
  virtual double GetVariableDouble(const std::string& name, double defaultValue) const = 0;
  virtual std::string GetVariableSprite(const std::string& name, const std::string& defaultSprite) const = 0;
  virtual GameVariables& GetGameVariables() = 0;
  // The variable of that name, or null.
  virtual const GameVariableModel* GetGameVariable(const std::string& name) const = 0;
  virtual GameVariableSelection GetVariablesStartingWith(std::string prefix) const = 0;

  // Nothing to save: the server keeps this state.
  virtual void Save() {}
  // Empties every map, the main character's included; the inbox and the friend lists stay.
  virtual void Clear() = 0;

  // The model as a reply member ("dynamicData"): merged in place, written whole.
  virtual void PopulateFrom(const platform::serial::Json& in, platform::serial::ReadContext& context) = 0;
  virtual void WriteTo(platform::serial::Json& out, platform::serial::WriteContext& context) const = 0;

 protected:
  virtual Record<PlayerDynamicModel> FindPlayer(const std::string& id) const = 0;
  virtual Record<CharacterDynamicModel> FindCharacter(const std::string& id) const = 0;
  virtual Record<ItemDynamicModel> FindItem(const std::string& id) const = 0;
  virtual Record<BuildingDynamicModel> FindBuilding(const std::string& id) const = 0;
  virtual Record<InventoryDynamicModel> FindInventory(const std::string& id) const = 0;
  virtual Record<QuestDynamicModel> FindQuest(const std::string& id) const = 0;
  virtual Record<QuestGroupDynamicModel> FindQuestsGroup(const std::string& id) const = 0;
  virtual Record<StatisticsDynamicModel> FindStatistic(const std::string& id) const = 0;
  virtual Record<SaleDynamicModel> FindSale(const std::string& id) const = 0;
  virtual Record<IncrementalSaleDynamicModel> FindIncrementalSale(const std::string& id) const = 0;
  virtual Record<ChestDynamicModel> FindPlayerChest(const std::string& id) const = 0;
  virtual Record<ChestDynamicModel> FindFreeChest(const std::string& id) const = 0;
  virtual Record<InventoryDynamicModel> FindInventoryByTemplateId(const std::string& templateId) const = 0;
  virtual Record<ProgressDynamicModel> FindProgress(const std::string& templateId) const = 0;
  virtual Record<InBoxModel> FindInbox() const = 0;
  virtual Record<CharacterDynamicModel> FindMainCharacter() const = 0;
  virtual std::vector<Record<BuildingDynamicModel>> AllBuildings() const = 0;
};

}  // namespace framework

// A live model as a member of a reply record: merged in place, never replaced.
template <>
struct platform::serial::Converter<std::shared_ptr<framework::IGameDynamicModel>> {
  static void Write(const std::shared_ptr<framework::IGameDynamicModel>& model, Json& out, WriteContext& context);
  static void Read(const Json& in, std::shared_ptr<framework::IGameDynamicModel>& model, ReadContext& context);
};

// The framework's closing comes with its interface, as the callers of the first cut had it.
#include "framework/kernel/data/GameDynamicModel.h"  // IWYU pragma: export
