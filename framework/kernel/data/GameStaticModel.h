/*
 * Stores a game's definitions in ordered maps and offers them in two ways: the Get methods return
 * the game's own record types, while the protected Find and All overrides hand the same records to
 * the base class as framework types. Both go through Lookup, which reports an unknown id through
 * the base class. Describe ties the maps to their JSON keys for reading and writing, and the base
 * class fills the model through PopulateFrom. A new map has to be added to Describe, Clear and
 * DescribeCounts as well as to the accessors.
 */
#pragma once
// The static game model, generic over the record type of each kind, so that a game gets
// its own extended records back (each type must be the framework record or derive from
// it). GameStaticModel<> is the framework's own closing. The sixteen maps are public and
// named by the game data's keys; each keeps the server's order.
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "framework/kernel/data/GameStaticModelBase.h"
#include "framework/kernel/data/RecordTable.h"
#include "platform/core/OrderedMap.h"
#include "framework/kernel/data/ModelSupport.h"
#include "platform/serial/Serial.h"

namespace framework {

// Template arguments go by position, so extending a late kind means spelling out the earlier ones:
// a game with its own quest record gives twelve arguments before it. TQuest comes before
// TQuestGroup, although the maps are declared the other way round. Chests have no parameter and
// use the framework record in every model.
template <class TInApps = InAppStaticModel, class TInGames = InGameStaticModel,
          class TResources = ResourceStaticModel, class TCharacters = CharacterStaticModel,
          class TLeveling = LevelingStaticModel, class TItems = ItemStaticModel,
          class TBuildings = BuildingStaticModel, class TInventory = InventoryStaticModel,
          class TConfig = ConfigurationStaticModel, class TGachaSpin = GachaSpinStaticModel,
          class TBundle = BundleModel, class TArena = ArenaStaticModel, class TQuest = QuestStaticModel,
          class TQuestGroup = QuestGroupStaticModel>
class GameStaticModel : public GameStaticModelBase {
  // The Find overrides return these records as pointers to the framework types, which needs the
  // inheritance. Checking it here stops a wrong or misplaced argument with one clear error instead
  // of several inside the methods.
  static_assert(std::is_base_of_v<InAppStaticModel, TInApps>);
  static_assert(std::is_base_of_v<InGameStaticModel, TInGames>);
  static_assert(std::is_base_of_v<ResourceStaticModel, TResources>);
  static_assert(std::is_base_of_v<CharacterStaticModel, TCharacters>);
  static_assert(std::is_base_of_v<LevelingStaticModel, TLeveling>);
  static_assert(std::is_base_of_v<ItemStaticModel, TItems>);
  static_assert(std::is_base_of_v<BuildingStaticModel, TBuildings>);
  static_assert(std::is_base_of_v<InventoryStaticModel, TInventory>);
  static_assert(std::is_base_of_v<ConfigurationStaticModel, TConfig>);
  static_assert(std::is_base_of_v<GachaSpinStaticModel, TGachaSpin>);
  static_assert(std::is_base_of_v<BundleModel, TBundle>);
  static_assert(std::is_base_of_v<ArenaStaticModel, TArena>);
  static_assert(std::is_base_of_v<QuestStaticModel, TQuest>);
  static_assert(std::is_base_of_v<QuestGroupStaticModel, TQuestGroup>);

 public:
  using Interfaces = std::tuple<IGameStaticModel>;
  // The entry GetConfiguration asks for. The table has the same name in the JSON, so the data
  // nests it twice: {"config": {"config": {...}}}.
  static constexpr const char* CONFIG_ID = "config";

  // Holds plain text rather than record pointers, so GetCrc does not go through Lookup.
  platform::OrderedMap<std::string> crcList;
  RecordTable<TInApps> inApps;
  RecordTable<TInGames> inGames;
  RecordTable<TResources> resources;
  RecordTable<TCharacters> characters;
  RecordTable<TLeveling> leveling;
  RecordTable<TItems> items;
  RecordTable<TBuildings> buildings;
  RecordTable<TInventory> inventories;
  // A table like the others, though GetConfiguration reads only the entry under CONFIG_ID; further
  // entries can be reached through this member or Configurations().
  RecordTable<TConfig> config;
  RecordTable<TGachaSpin> spins;
  RecordTable<TBundle> bundles;
  RecordTable<TArena> arenas;
  RecordTable<TQuestGroup> questGroups;
  RecordTable<TQuest> quests;
  RecordTable<ChestStaticModel> chests;

  // A JSON null leaves a map as it was, as an absent key does.
  static void Describe(platform::serial::Fields<GameStaticModel>& f) {
    using platform::serial::KeepWhenNull;
    // The texts are the keys of the server's JSON, used for reading and writing alike. A C++
    // member can be renamed freely, but changing its text makes existing data miss the map.
    f("crcList", &GameStaticModel::crcList, KeepWhenNull);
    f("inApps", &GameStaticModel::inApps, KeepWhenNull);
    f("inGames", &GameStaticModel::inGames, KeepWhenNull);
    f("resources", &GameStaticModel::resources, KeepWhenNull);
    f("characters", &GameStaticModel::characters, KeepWhenNull);
    f("leveling", &GameStaticModel::leveling, KeepWhenNull);
    f("items", &GameStaticModel::items, KeepWhenNull);
    f("buildings", &GameStaticModel::buildings, KeepWhenNull);
    f("inventories", &GameStaticModel::inventories, KeepWhenNull);
    f("config", &GameStaticModel::config, KeepWhenNull);
    f("spins", &GameStaticModel::spins, KeepWhenNull);
    f("bundles", &GameStaticModel::bundles, KeepWhenNull);
    f("arenas", &GameStaticModel::arenas, KeepWhenNull);
    f("questGroups", &GameStaticModel::questGroups, KeepWhenNull);
    f("quests", &GameStaticModel::quests, KeepWhenNull);
    f("chests", &GameStaticModel::chests, KeepWhenNull);
  }

  // The id lists follow the order of the maps. A few names differ from the member they read:
  // Levelings uses leveling, Configurations uses config and GachaSpins uses spins.
  Ids Crcs() const override { return detail::KeysOf(crcList); }
  Ids InApps() const override { return detail::KeysOf(inApps); }
  Ids InGames() const override { return detail::KeysOf(inGames); }
  Ids Resources() const override { return detail::KeysOf(resources); }
  Ids Characters() const override { return detail::KeysOf(characters); }
  Ids Levelings() const override { return detail::KeysOf(leveling); }
  Ids Items() const override { return detail::KeysOf(items); }
  Ids Buildings() const override { return detail::KeysOf(buildings); }
  Ids Inventories() const override { return detail::KeysOf(inventories); }
  Ids Configurations() const override { return detail::KeysOf(config); }
  Ids GachaSpins() const override { return detail::KeysOf(spins); }
  Ids Bundles() const override { return detail::KeysOf(bundles); }
  Ids Arenas() const override { return detail::KeysOf(arenas); }
  Ids QuestGroups() const override { return detail::KeysOf(questGroups); }
  Ids Quests() const override { return detail::KeysOf(quests); }
  Ids Chests() const override { return detail::KeysOf(chests); }

  // An unknown id is reported and gives an empty string, so the result alone does not tell a
  // missing checksum from one stored empty.
  std::string GetCrc(const std::string& id) const override {
    auto it = crcList.find(id);
    if (it != crcList.end()) return it->second;
    ReportMissing("Crc", id);
    return {};
  }
  // The model's own record types.
  Record<TInApps> GetInApp(const std::string& id) const { return Lookup(inApps, "InApp", id); }
  // These getters are not virtual, which lets each return the exact type the model was closed
  // with. The quoted kind goes only into the report of a miss, so it may differ from the member's
  // name, as "Spin" does for spins.
  Record<TInGames> GetInGame(const std::string& id) const { return Lookup(inGames, "InGame", id); }
  Record<TResources> GetResource(const std::string& id) const { return Lookup(resources, "Resource", id); }
  Record<TCharacters> GetCharacter(const std::string& id) const { return Lookup(characters, "Character", id); }
  // Hands out the live table instead of a copy: the reference lasts as long as the model, and its
  // content changes with the next Clear or fill. Nothing is looked up, so an empty table goes
  // unreported.
  const RecordTable<TLeveling>& GetLeveling() const { return leveling; }
  Record<TItems> GetItem(const std::string& id) const { return Lookup(items, "Item", id); }
  Record<TBuildings> GetBuilding(const std::string& id) const { return Lookup(buildings, "Building", id); }
  Record<TInventory> GetInventory(const std::string& id) const { return Lookup(inventories, "Inventory", id); }
  // Without an entry under CONFIG_ID this reports a miss and returns null, so callers have to
  // check the result before the data is loaded.
  Record<TConfig> GetConfiguration() const { return Lookup(config, "Configuration", CONFIG_ID); }
  Record<TGachaSpin> GetGachaSpin(const std::string& id) const { return Lookup(spins, "Spin", id); }
  Record<TBundle> GetBundleModel(const std::string& id) const { return Lookup(bundles, "Bundle", id); }
  Record<TArena> GetArena(const std::string& id) const { return Lookup(arenas, "Arena", id); }
  Record<TQuestGroup> GetQuestGroup(const std::string& id) const { return Lookup(questGroups, "QuestGroup", id); }
  Record<TQuest> GetQuest(const std::string& id) const { return Lookup(quests, "Quest", id); }
  Record<ChestStaticModel> GetChest(const std::string& id) const { return Lookup(chests, "Chest", id); }

  // A new vector on each call, in table order. The pointers are copied as they are, so an entry
  // stored empty appears as null and the size equals that of the table.
  std::vector<Record<TResources>> GetResourcesArray() const {
    std::vector<Record<TResources>> out;
    out.reserve(resources.size());
    for (const auto& [id, record] : resources) out.push_back(record);
    return out;
  }
  // The first premium resource in table order wins: with gold not premium, then gems and rubies
  // both premium, the answer is the id of gems. It is the id written in the record, not the map
  // key. Entries stored empty are skipped, and finding none is a normal answer that is not
  // reported.
  std::optional<std::string> GetPremiumResourceId() const override {
    for (const auto& [id, record] : resources)
      if (record && record->premium) return record->id;
    return std::nullopt;
  }

  // An existing entry under the id is overwritten, here and not merged with the new value.
  void SetCrc(const std::string& id, std::string crc) override { crcList.insert_or_assign(id, std::move(crc)); }
  // The setters accept the framework type, as the interface knows no other, while the table holds
  // the game's type. A record that is not of the game's type is stored as an empty entry: its id
  // is then known, but its getter returns null. Configurations and bundles have no setter here and
  // come from the data or through the public members.
  void SetInApp(const std::string& id, Record<InAppStaticModel> r) override { detail::StoreChecked(inApps, id, std::move(r)); }
  void SetInGame(const std::string& id, Record<InGameStaticModel> r) override { detail::StoreChecked(inGames, id, std::move(r)); }
  void SetResource(const std::string& id, Record<ResourceStaticModel> r) override { detail::StoreChecked(resources, id, std::move(r)); }
  void SetCharacter(const std::string& id, Record<CharacterStaticModel> r) override { detail::StoreChecked(characters, id, std::move(r)); }
  void SetLeveling(const std::string& id, Record<LevelingStaticModel> r) override { detail::StoreChecked(leveling, id, std::move(r)); }
  void SetItem(const std::string& id, Record<ItemStaticModel> r) override { detail::StoreChecked(items, id, std::move(r)); }
  void SetBuilding(const std::string& id, Record<BuildingStaticModel> r) override { detail::StoreChecked(buildings, id, std::move(r)); }
  void SetInventory(const std::string& id, Record<InventoryStaticModel> r) override { detail::StoreChecked(inventories, id, std::move(r)); }
  void SetGachaSpin(const std::string& id, Record<GachaSpinStaticModel> r) override { detail::StoreChecked(spins, id, std::move(r)); }
  void SetArena(const std::string& id, Record<ArenaStaticModel> r) override { detail::StoreChecked(arenas, id, std::move(r)); }
  void SetQuestGroup(const std::string& id, Record<QuestGroupStaticModel> r) override { detail::StoreChecked(questGroups, id, std::move(r)); }
  void SetQuest(const std::string& id, Record<QuestStaticModel> r) override { detail::StoreChecked(quests, id, std::move(r)); }
  void SetChest(const std::string& id, Record<ChestStaticModel> r) override { detail::StoreChecked(chests, id, std::move(r)); }

  // Each text holds one table alone, keyed by id, without the member name that surrounds it in the
  // full game data. Bundles and checksums have no such method; WriteTo covers them with the rest.
  std::string GetSerializedInAppData() const override { return platform::serial::WriteText(inApps); }
  std::string GetSerializedInGameData() const override { return platform::serial::WriteText(inGames); }
  std::string GetSerializedResourceData() const override { return platform::serial::WriteText(resources); }
  std::string GetSerializedCharacterData() const override { return platform::serial::WriteText(characters); }
  std::string GetSerializedLevelingData() const override { return platform::serial::WriteText(leveling); }
  std::string GetSerializedItemData() const override { return platform::serial::WriteText(items); }
  std::string GetSerializedBuildingData() const override { return platform::serial::WriteText(buildings); }
  std::string GetSerializedInventoryData() const override { return platform::serial::WriteText(inventories); }
  std::string GetSerializedConfigurationData() const override { return platform::serial::WriteText(config); }
  std::string GetSerializedGachaSpinData() const override { return platform::serial::WriteText(spins); }
  std::string GetSerializedArenaData() const override { return platform::serial::WriteText(arenas); }
  std::string GetSerializedQuestGroupData() const override { return platform::serial::WriteText(questGroups); }
  std::string GetSerializedQuestData() const override { return platform::serial::WriteText(quests); }
  std::string GetSerializedChestData() const override { return platform::serial::WriteText(chests); }

  // Empties the sixteen maps and nothing else. A derived model with maps of its own must override
  // this and call it, or its records outlive the reset.
  void Clear() override {
    crcList.clear();
    inApps.clear();
    inGames.clear();
    resources.clear();
    characters.clear();
    leveling.clear();
    items.clear();
    buildings.clear();
    inventories.clear();
    config.clear();
    spins.clear();
    bundles.clear();
    arenas.clear();
    questGroups.clear();
    quests.clear();
    chests.clear();
  }

  // A derived model that describes members of its own overrides these two.
  void PopulateFrom(const platform::serial::Json& in, platform::serial::ReadContext& context) override {
    // Inside this class *this has the static type GameStaticModel, so only the members listed in
    // Describe above are read. That is why members added by a derived model need an override.
    // Problems are collected in the context, which the caller has to check.
    platform::serial::detail::ReadRecord(in, *this, context);
  }
  void WriteTo(platform::serial::Json& out, platform::serial::WriteContext& context) const override {
    // Bound to this class's own Describe in the same way, so reading and writing must be
    // overridden together to keep both sides equal.
    platform::serial::detail::WriteRecord(*this, out, context);
  }

 protected:
  // Virtual counterparts of the typed getters. C++ allows a changed return type in an override
  // only for plain pointers and references, so the game's type cannot be returned here and the
  // record is converted to its framework base. The Get methods already report a miss; a report
  // added here would send it twice.
  Record<InAppStaticModel> FindInApp(const std::string& id) const override { return GetInApp(id); }
  Record<InGameStaticModel> FindInGame(const std::string& id) const override { return GetInGame(id); }
  Record<ResourceStaticModel> FindResource(const std::string& id) const override { return GetResource(id); }
  Record<CharacterStaticModel> FindCharacter(const std::string& id) const override { return GetCharacter(id); }
  // A table of TLeveling records is not a table of framework records even though its elements
  // convert, so a new map is built entry by entry in the same order. Adding to or removing from
  // the result does not touch the model.
  platform::OrderedMap<Record<LevelingStaticModel>> AllLeveling() const override {
    platform::OrderedMap<Record<LevelingStaticModel>> out;
    for (const auto& [id, record] : leveling) out.try_emplace(id, record);
    return out;
  }
  Record<ItemStaticModel> FindItem(const std::string& id) const override { return GetItem(id); }
  Record<BuildingStaticModel> FindBuilding(const std::string& id) const override { return GetBuilding(id); }
  Record<InventoryStaticModel> FindInventory(const std::string& id) const override { return GetInventory(id); }
  Record<ConfigurationStaticModel> FindConfiguration() const override { return GetConfiguration(); }
  Record<GachaSpinStaticModel> FindGachaSpin(const std::string& id) const override { return GetGachaSpin(id); }
  Record<BundleModel> FindBundleModel(const std::string& id) const override { return GetBundleModel(id); }
  Record<ArenaStaticModel> FindArena(const std::string& id) const override { return GetArena(id); }
  Record<QuestGroupStaticModel> FindQuestGroup(const std::string& id) const override { return GetQuestGroup(id); }
  Record<QuestStaticModel> FindQuest(const std::string& id) const override { return GetQuest(id); }
  Record<ChestStaticModel> FindChest(const std::string& id) const override { return GetChest(id); }
  // Repeats GetResourcesArray with framework pointers, because a vector of derived records does
  // not convert as a whole.
  std::vector<Record<ResourceStaticModel>> AllResources() const override {
    std::vector<Record<ResourceStaticModel>> out;
    out.reserve(resources.size());
    for (const auto& [id, record] : resources) out.push_back(record);
    return out;
  }

  // Builds the one-line summary that the base class logs after a successful load. With two
  // checksums and five in-apps it begins "2 crcList, 5 inApps"; empty maps are listed with 0,
  // which makes a missing part of the data visible in the log.
  std::string DescribeCounts() const override {
    std::string out;
    auto add = [&out](const char* name, size_t count) {
      // The separator goes before each part except the first, so the text has no trailing comma.
      if (!out.empty()) out += ", ";
      out += std::to_string(count) + " " + name;
    };
    add("crcList", crcList.size());
    add("inApps", inApps.size());
    add("inGames", inGames.size());
    add("resources", resources.size());
    add("characters", characters.size());
    add("leveling", leveling.size());
    add("items", items.size());
    add("buildings", buildings.size());
    add("inventories", inventories.size());
    add("config", config.size());
    add("spins", spins.size());
    add("bundles", bundles.size());
    add("arenas", arenas.size());
    add("questGroups", questGroups.size());
    add("quests", quests.size());
    add("chests", chests.size());
    return out;
  }

 private:
  // An entry stored empty (a foreign record) answers null without a report.
  template <class T>
  Record<T> Lookup(const RecordTable<T>& table, const char* kind, const std::string& id) const {
    // Three outcomes: a stored record is returned; an id stored with an empty entry returns null
    // silently; an unknown id returns null after a report. Callers have to handle null in both of
    // the last cases. Using find keeps the lookup from adding entries.
    auto it = table.find(id);
    if (it != table.end()) return it->second;
    ReportMissing(kind, id);
    return nullptr;
  }
};

}  // namespace framework
