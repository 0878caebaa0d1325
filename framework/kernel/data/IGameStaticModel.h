#pragma once
// The game's definitions as the server publishes them, filled once per login from a
// game-data bundle and then only read, and the player's local user id. Lookups answer
// shared read-only records (a holder keeps its record when new game data replaces it)
// as their framework types; the generic model answers its own record types under the
// same names. A lookup of an id that is not defined is reported as the analytics error
// "MISSING_STATIC" and answers null.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/kernel/data/BundleModel.h"
#include "framework/kernel/data/ConfigurationStaticModel.h"
#include "framework/kernel/data/IGameDataTarget.h"
#include "framework/kernel/data/InAppStaticModel.h"
#include "framework/kernel/data/InGameStaticModel.h"
#include "framework/kernel/data/LevelingStaticModel.h"
#include "framework/records/CharacterRecords.h"
#include "framework/records/ChestRecords.h"
#include "framework/records/ItemRecords.h"
#include "framework/records/QuestRecords.h"
#include "framework/rules/buildings/BuildingStaticModel.h"
#include "framework/rules/resources/ResourceStaticModel.h"
#include "platform/core/OrderedMap.h"
#include "platform/serial/Fwd.h"

namespace framework {

using ResourceStaticModel = morvane::resources::ResourceStaticModel;
using BuildingStaticModel = morvane::buildings::BuildingStaticModel;

class IGameStaticModel {
 public:
  template <class T>
  using Record = std::shared_ptr<const T>;
  using Ids = std::vector<std::string>;

  virtual ~IGameStaticModel() = default;

  // The player's user id on the server, kept in the preference "lpid"; empty until the
  // first registration stores it.
  virtual std::string LocalUserId() const = 0;
  virtual void SetLocalUserId(const std::string& id) = 0;

  // The ids of each kind in the server's order, as they are now.
  virtual Ids Crcs() const = 0;
  virtual Ids InApps() const = 0;
  virtual Ids InGames() const = 0;
  virtual Ids Resources() const = 0;
  virtual Ids Characters() const = 0;
  virtual Ids Levelings() const = 0;
  virtual Ids Items() const = 0;
  virtual Ids Buildings() const = 0;
  virtual Ids Inventories() const = 0;
  virtual Ids Configurations() const = 0;
  virtual Ids GachaSpins() const = 0;
  virtual Ids Bundles() const = 0;
  virtual Ids Arenas() const = 0;
  virtual Ids QuestGroups() const = 0;
  virtual Ids Quests() const = 0;
  virtual Ids Chests() const = 0;

  // The empty text, after the report, for an id that is not defined.
  virtual std::string GetCrc(const std::string& id) const = 0;
  Record<InAppStaticModel> GetInApp(const std::string& id) const { return FindInApp(id); }
  Record<InGameStaticModel> GetInGame(const std::string& id) const { return FindInGame(id); }
  Record<ResourceStaticModel> GetResource(const std::string& id) const { return FindResource(id); }
  Record<CharacterStaticModel> GetCharacter(const std::string& id) const { return FindCharacter(id); }
  // Every leveling curve by id (not reported when empty).
  platform::OrderedMap<Record<LevelingStaticModel>> GetLeveling() const { return AllLeveling(); }
  Record<ItemStaticModel> GetItem(const std::string& id) const { return FindItem(id); }
  Record<BuildingStaticModel> GetBuilding(const std::string& id) const { return FindBuilding(id); }
  Record<InventoryStaticModel> GetInventory(const std::string& id) const { return FindInventory(id); }
  // The one configuration record, under the id "config".
  Record<ConfigurationStaticModel> GetConfiguration() const { return FindConfiguration(); }
  Record<GachaSpinStaticModel> GetGachaSpin(const std::string& id) const { return FindGachaSpin(id); }
  Record<BundleModel> GetBundleModel(const std::string& id) const { return FindBundleModel(id); }
  Record<ArenaStaticModel> GetArena(const std::string& id) const { return FindArena(id); }
  Record<QuestGroupStaticModel> GetQuestGroup(const std::string& id) const { return FindQuestGroup(id); }
  Record<QuestStaticModel> GetQuest(const std::string& id) const { return FindQuest(id); }
  Record<ChestStaticModel> GetChest(const std::string& id) const { return FindChest(id); }

  // The resources in the server's order.
  std::vector<Record<ResourceStaticModel>> GetResourcesArray() const { return AllResources(); }
  // The id of the first resource flagged premium; none (not reported) when none is.
  virtual std::optional<std::string> GetPremiumResourceId() const = 0;

  // Each stores the record under the id, replacing one there; a record that is not of the
  // model's type for its kind is stored as an empty entry. Nothing is reported.
  virtual void SetCrc(const std::string& id, std::string crc) = 0;
  virtual void SetInApp(const std::string& id, Record<InAppStaticModel> record) = 0;
  virtual void SetInGame(const std::string& id, Record<InGameStaticModel> record) = 0;
  virtual void SetResource(const std::string& id, Record<ResourceStaticModel> record) = 0;
  virtual void SetCharacter(const std::string& id, Record<CharacterStaticModel> record) = 0;
  virtual void SetLeveling(const std::string& id, Record<LevelingStaticModel> record) = 0;
  virtual void SetItem(const std::string& id, Record<ItemStaticModel> record) = 0;
  virtual void SetBuilding(const std::string& id, Record<BuildingStaticModel> record) = 0;
  virtual void SetInventory(const std::string& id, Record<InventoryStaticModel> record) = 0;
  virtual void SetGachaSpin(const std::string& id, Record<GachaSpinStaticModel> record) = 0;
  virtual void SetArena(const std::string& id, Record<ArenaStaticModel> record) = 0;
  virtual void SetQuestGroup(const std::string& id, Record<QuestGroupStaticModel> record) = 0;
  virtual void SetQuest(const std::string& id, Record<QuestStaticModel> record) = 0;
  virtual void SetChest(const std::string& id, Record<ChestStaticModel> record) = 0;

  // The JSON text of a whole map, from id to record.
  virtual std::string GetSerializedInAppData() const = 0;
  virtual std::string GetSerializedInGameData() const = 0;
  virtual std::string GetSerializedResourceData() const = 0;
  virtual std::string GetSerializedCharacterData() const = 0;
  virtual std::string GetSerializedLevelingData() const = 0;
  virtual std::string GetSerializedItemData() const = 0;
  virtual std::string GetSerializedBuildingData() const = 0;
  virtual std::string GetSerializedInventoryData() const = 0;
  virtual std::string GetSerializedConfigurationData() const = 0;
  virtual std::string GetSerializedGachaSpinData() const = 0;
  virtual std::string GetSerializedArenaData() const = 0;
  virtual std::string GetSerializedQuestGroupData() const = 0;
  virtual std::string GetSerializedQuestData() const = 0;
  virtual std::string GetSerializedChestData() const = 0;

  // Empties every map.
  virtual void Clear() = 0;

  // Fills `target` from a present copy of the named bundle whose MD5 is `crc`: the copy
  // shipped with the build first, then the one saved at an earlier login. False when
  // there is none, or it could not be read (the caller then downloads the bundle).
  virtual bool UseBundleInCache(IGameDataTarget& target, const std::string& bundleName, const std::string& crc) = 0;
  // Fills `target` from a downloaded bundle and saves it for the next start. False,
  // with nothing filled or saved, when its MD5 is not `crc` or it could not be read.
  virtual bool SetAndSave(IGameDataTarget& target, const std::string& bundleName, const std::string& crc,
                          const std::string& content) = 0;

  // The model as a reply member ("gameData"): filled in place, written whole.
  virtual void PopulateFrom(const platform::serial::Json& in, platform::serial::ReadContext& context) = 0;
  virtual void WriteTo(platform::serial::Json& out, platform::serial::WriteContext& context) const = 0;

 protected:
  virtual Record<InAppStaticModel> FindInApp(const std::string& id) const = 0;
  virtual Record<InGameStaticModel> FindInGame(const std::string& id) const = 0;
  virtual Record<ResourceStaticModel> FindResource(const std::string& id) const = 0;
  virtual Record<CharacterStaticModel> FindCharacter(const std::string& id) const = 0;
  virtual platform::OrderedMap<Record<LevelingStaticModel>> AllLeveling() const = 0;
  virtual Record<ItemStaticModel> FindItem(const std::string& id) const = 0;
  virtual Record<BuildingStaticModel> FindBuilding(const std::string& id) const = 0;
  virtual Record<InventoryStaticModel> FindInventory(const std::string& id) const = 0;
  virtual Record<ConfigurationStaticModel> FindConfiguration() const = 0;
  virtual Record<GachaSpinStaticModel> FindGachaSpin(const std::string& id) const = 0;
  virtual Record<BundleModel> FindBundleModel(const std::string& id) const = 0;
  virtual Record<ArenaStaticModel> FindArena(const std::string& id) const = 0;
  virtual Record<QuestGroupStaticModel> FindQuestGroup(const std::string& id) const = 0;
  virtual Record<QuestStaticModel> FindQuest(const std::string& id) const = 0;
  virtual Record<ChestStaticModel> FindChest(const std::string& id) const = 0;
  virtual std::vector<Record<ResourceStaticModel>> AllResources() const = 0;
};

}  // namespace framework

// A live model as a member of a reply record: populated in place, never replaced.
template <>
struct platform::serial::Converter<std::shared_ptr<framework::IGameStaticModel>> {
  static void Write(const std::shared_ptr<framework::IGameStaticModel>& model, Json& out, WriteContext& context);
  static void Read(const Json& in, std::shared_ptr<framework::IGameStaticModel>& model, ReadContext& context);
};
