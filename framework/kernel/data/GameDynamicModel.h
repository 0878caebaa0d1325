/*
 * Holds a player's live state as tables of records by id, beside a variable table, an inbox and
 * two friend records, and moves all of it to and from JSON. Reading hands each member of the
 * incoming object to a merge, a replacement or the main character's fill; writing puts the tables
 * back under the same keys. Typed getters answer the record types chosen by the template
 * arguments, while the protected Find methods give the same records to the base interface as
 * framework types. The main character is an ordinary entry of the characters table, found through
 * main_player_id.
 */
#pragma once
// The dynamic game model, generic over the record type of each kind (each must be the
// framework record or derive from it; the character type must be constructible without
// arguments). GameDynamicModel closes it over the framework's own records.
//
// What each "dynamicData" member does:
//   "main_player"                      fills the main character in place
//   "players" ... "freeChests",
//   "clans", "gameVariables"           merge by id (RecordMerge.h): present ids are filled
//                                      in place, new ids added, none removed
//   "sales", "incrementalSales"        replace their maps whole
//   "inbox", "friends",
//   "suggested_friends"                replace their records (the friend records take the
//                                      new values in place, so their counts notify)
//   "main_player_id"                   names the main character from then on
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/kernel/data/RecordMerge.h"
#include "framework/records/ClanRecords.h"
#include "platform/core/Log.h"
#include "framework/kernel/data/ModelSupport.h"
#include "platform/serial/Serial.h"

namespace framework {

// A game swaps in its own record type by position, so replacing TQuest, the seventh parameter,
// means naming the six before it as well.
template <class TPlayer = PlayerDynamicModel, class TCharacter = CharacterDynamicModel, class TItems = ItemDynamicModel,
          class TBuilding = BuildingDynamicModel, class TInventory = InventoryDynamicModel,
          class TProgress = ProgressDynamicModel, class TQuest = QuestDynamicModel,
          class TQuestGroup = QuestGroupDynamicModel, class TStatisticsModel = StatisticsDynamicModel,
          class TInbox = InBoxModel, class TSale = SaleDynamicModel,
          class TIncrementalSale = IncrementalSaleDynamicModel, class TFriend = FriendModel,
          class TSuggestedFriends = SuggestedFriendsModel>
class GameDynamicModelOf : public IGameDynamicModel, public IClansContainer {
  // The Find overrides convert each record to its framework base and the setters accept that base,
  // so an unrelated type has to be refused at compile time.
  static_assert(std::is_base_of_v<PlayerDynamicModel, TPlayer>);
  // The constructor and PopulateMainCharacter both make a character without arguments, hence the
  // second condition.
  static_assert(std::is_base_of_v<CharacterDynamicModel, TCharacter> && std::is_default_constructible_v<TCharacter>);
  static_assert(std::is_base_of_v<ItemDynamicModel, TItems>);
  static_assert(std::is_base_of_v<BuildingDynamicModel, TBuilding>);
  static_assert(std::is_base_of_v<InventoryDynamicModel, TInventory>);
  static_assert(std::is_base_of_v<ProgressDynamicModel, TProgress>);
  static_assert(std::is_base_of_v<QuestDynamicModel, TQuest>);
  static_assert(std::is_base_of_v<QuestGroupDynamicModel, TQuestGroup>);
  static_assert(std::is_base_of_v<StatisticsDynamicModel, TStatisticsModel>);
  static_assert(std::is_base_of_v<InBoxModel, TInbox>);
  static_assert(std::is_base_of_v<SaleDynamicModel, TSale>);
  static_assert(std::is_base_of_v<IncrementalSaleDynamicModel, TIncrementalSale>);
  static_assert(std::is_base_of_v<FriendModel, TFriend>);
  static_assert(std::is_base_of_v<SuggestedFriendsModel, TSuggestedFriends>);

 public:
  // The id the main character is held under until a reply names another. Characters() leaves this
  // id out of its list.
  static constexpr const char* MAIN_PLAYER = "MAIN_PLAYER";

  // Changing this only changes which entry GetMainCharacter looks up; no record moves to the new
  // id.
  std::string main_player_id = MAIN_PLAYER;
  // The server variables by name; read them through the typed getters.
  GameVariables gameVariables;
  // These three start as empty records instead of null, so the inbox and friend types also need a
  // constructor without arguments.
  Record<TInbox> inbox = std::make_shared<TInbox>();
  Record<TFriend> friends = std::make_shared<TFriend>();
  Record<TSuggestedFriends> suggested_friends = std::make_shared<TSuggestedFriends>();

  // Gives a fresh model a main character at once, so GetMainCharacter answers a record before any
  // data has been read.
  GameDynamicModelOf() { _characters.try_emplace(MAIN_PLAYER, std::make_shared<TCharacter>()); }

  // Skips the fixed MAIN_PLAYER id, not the current main_player_id, so a main character held under
  // a server id is listed. GetCharacterCount skips nothing: a fresh model lists no ids here but
  // counts 1.
  Ids Characters() const override {
    Ids ids;
    for (const auto& [id, record] : _characters)
      if (id != MAIN_PLAYER) ids.push_back(id);
    return ids;
  }
  Ids Players() const override { return detail::KeysOf(_players); }

  // Hands out the live table, so changes made through it are changes to the model.
  platform::OrderedMap<Record<ClanDynamicModel>>& clans() override { return _clans; }
  Ids Clans() const override { return detail::KeysOf(_clans); }
  // A clan that is not held gives null without an error line, unlike GetPlayer.
  Record<ClanDynamicModel> GetClan(const std::string& id) const override {
    auto found = _clans.find(id);
    return found == _clans.end() ? nullptr : found->second;
  }
  Ids Items() const override { return detail::KeysOf(_items); }
  Ids Buildings() const override { return detail::KeysOf(_buildings); }
  Ids Inventories() const override { return detail::KeysOf(_inventories); }
  Ids Progress() const override { return detail::KeysOf(_progress); }
  Ids Quests() const override { return detail::KeysOf(_quests); }
  Ids QuestsGroups() const override { return detail::KeysOf(_questGroups); }
  Ids Statistics() const override { return detail::KeysOf(_statistics); }
  Ids Sales() const override { return detail::KeysOf(_sales); }
  Ids IncrementalSales() const override { return detail::KeysOf(_incrementalSales); }
  Ids PlayerChests() const override { return detail::KeysOf(_playerChests); }
  Ids FreeChests() const override { return detail::KeysOf(_freeChests); }

  // The model's own record types. A player that is not held answers null with an error line.
  Record<TPlayer> GetPlayer(const std::string& id) const {
    auto it = _players.find(id);
    if (it != _players.end()) return it->second;
    platform::Log::Error("The dynamic data holds no player " + id);
    return nullptr;
  }
  // This and the getters below answer null quietly for an id that is not held, so the caller has
  // to check.
  Record<TCharacter> GetCharacter(const std::string& id) const { return Lookup(_characters, id); }
  Record<TItems> GetItem(const std::string& id) const { return Lookup(_items, id); }
  Record<TBuilding> GetBuilding(const std::string& id) const { return Lookup(_buildings, id); }
  Record<TInventory> GetInventory(const std::string& id) const { return Lookup(_inventories, id); }
  Record<TQuest> GetQuest(const std::string& id) const { return Lookup(_quests, id); }
  Record<TQuestGroup> GetQuestGroup(const std::string& id) const { return Lookup(_questGroups, id); }
  Record<TStatisticsModel> GetStatistic(const std::string& id) const { return Lookup(_statistics, id); }
  Record<TSale> GetSale(const std::string& id) const { return Lookup(_sales, id); }
  Record<TIncrementalSale> GetIncrementalSale(const std::string& id) const { return Lookup(_incrementalSales, id); }
  Record<ChestDynamicModel> GetPlayerChest(const std::string& id) const { return Lookup(_playerChests, id); }
  Record<ChestDynamicModel> GetFreeChest(const std::string& id) const { return Lookup(_freeChests, id); }
  // Inventories are keyed by their own id, so a template has to be searched for one by one. If
  // several share the template, the first in table order wins; null entries are passed over.
  Record<TInventory> GetInventoryByTemplateId(const std::string& templateId) const {
    for (const auto& [id, record] : _inventories)
      if (record && record->templateId == templateId) return record;
    return nullptr;
  }
  // Progress is keyed by template id already, so a direct lookup does what inventories need a
  // search for.
  Record<TProgress> GetProgressByTemplateId(const std::string& templateId) const { return Lookup(_progress, templateId); }
  // Answers -1 when there is no entry, which keeps "no progress" apart from a held entry at level
  // 0.
  int32_t GetProgressLevel(const std::string& templateId) const override {
    const Record<TProgress> entry = Lookup(_progress, templateId);
    return entry ? entry->currentLevel : -1;
  }
  Record<TInbox> GetInbox() const { return inbox; }
  // Null after Clear, or when main_player_id names a character that is not held, until a
  // "main_player" member or SetCharacter supplies one.
  Record<TCharacter> GetMainCharacter() const { return Lookup(_characters, main_player_id); }
  // The vector is a snapshot, but its records are the live ones. Buildings added later do not
  // appear in it, while changes to a listed building do.
  std::vector<Record<TBuilding>> GetBuildingsArray() const {
    std::vector<Record<TBuilding>> out;
    out.reserve(_buildings.size());
    for (const auto& [id, record] : _buildings) out.push_back(record);
    return out;
  }

  // The record arrives as the framework type while the table may hold a derived one, so it goes
  // through StoreChecked and not straight into the table.
  void SetPlayer(const std::string& id, Record<PlayerDynamicModel> record) override { detail::StoreChecked(_players, id, std::move(record)); }
  void SetCharacter(const std::string& id, Record<CharacterDynamicModel> record) override { detail::StoreChecked(_characters, id, std::move(record)); }
  void SetItem(const std::string& id, Record<ItemDynamicModel> record) override { detail::StoreChecked(_items, id, std::move(record)); }
  void SetBuilding(const std::string& id, Record<BuildingDynamicModel> record) override { detail::StoreChecked(_buildings, id, std::move(record)); }
  void SetInventory(const std::string& id, Record<InventoryDynamicModel> record) override { detail::StoreChecked(_inventories, id, std::move(record)); }
  void SetProgress(const std::string& id, Record<ProgressDynamicModel> record) override { detail::StoreChecked(_progress, id, std::move(record)); }
  void SetQuest(const std::string& id, Record<QuestDynamicModel> record) override { detail::StoreChecked(_quests, id, std::move(record)); }
  void SetQuestsGroup(const std::string& id, Record<QuestGroupDynamicModel> record) override { detail::StoreChecked(_questGroups, id, std::move(record)); }
  void SetStatistic(const std::string& id, Record<StatisticsDynamicModel> record) override { detail::StoreChecked(_statistics, id, std::move(record)); }
  void SetSale(const std::string& id, Record<SaleDynamicModel> record) override { detail::StoreChecked(_sales, id, std::move(record)); }
  void SetIncrementalSale(const std::string& id, Record<IncrementalSaleDynamicModel> record) override { detail::StoreChecked(_incrementalSales, id, std::move(record)); }
  // Chest records have no template parameter, so the given type is the table's own and can be
  // stored directly, replacing a record held under the same id.
  void SetPlayerChest(const std::string& id, Record<ChestDynamicModel> record) override { _playerChests.insert_or_assign(id, std::move(record)); }
  void SetFreeChest(const std::string& id, Record<ChestDynamicModel> record) override { _freeChests.insert_or_assign(id, std::move(record)); }

  // Removal drops only the table's hold on the record; code that obtained it earlier keeps a
  // usable but detached one.
  void RemovePlayer(const std::string& id) override { _players.erase(id); }
  // Removing the id in main_player_id leaves no main character until one is stored or read again.
  void RemoveCharacter(const std::string& id) override { _characters.erase(id); }
  void RemoveItem(const std::string& id) override { _items.erase(id); }
  void RemoveBuilding(const std::string& id) override { _buildings.erase(id); }
  void RemoveInventory(const std::string& id) override { _inventories.erase(id); }
  void RemoveProgress(const std::string& id) override { _progress.erase(id); }
  void RemoveQuest(const std::string& id) override { _quests.erase(id); }
  void RemoveQuestsGroup(const std::string& id) override { _questGroups.erase(id); }
  void RemoveStatistic(const std::string& id) override { _statistics.erase(id); }
  void RemoveSale(const std::string& id) override { _sales.erase(id); }
  void RemoveIncrementalSale(const std::string& id) override { _incrementalSales.erase(id); }
  void RemovePlayerChest(const std::string& id) override { _playerChests.erase(id); }
  void RemoveFreeChest(const std::string& id) override { _freeChests.erase(id); }

  int32_t GetPlayerCount() const override { return static_cast<int32_t>(_players.size()); }
  int32_t GetCharacterCount() const override { return static_cast<int32_t>(_characters.size()); }
  int32_t GetItemCount() const override { return static_cast<int32_t>(_items.size()); }
  int32_t GetBuildingCount() const override { return static_cast<int32_t>(_buildings.size()); }
  int32_t GetInventoryCount() const override { return static_cast<int32_t>(_inventories.size()); }
  int32_t GetProgressCount() const override { return static_cast<int32_t>(_progress.size()); }
  int32_t GetQuestsCount() const override { return static_cast<int32_t>(_quests.size()); }
  int32_t GetQuestsGroupsCount() const override { return static_cast<int32_t>(_questGroups.size()); }
  int32_t GetStatisticsCount() const override { return static_cast<int32_t>(_statistics.size()); }
  int32_t GetSalesCount() const override { return static_cast<int32_t>(_sales.size()); }
  int32_t GetIncrementalSalesCount() const override { return static_cast<int32_t>(_incrementalSales.size()); }
  int32_t GetPlayerChestsCount() const override { return static_cast<int32_t>(_playerChests.size()); }
  int32_t GetFreeChestsCount() const override { return static_cast<int32_t>(_freeChests.size()); }

  // Each of these writes one bare table, ids to records, without the member name that WriteModel
  // puts around it.
  std::string GetSerializedPlayerData() const override { return platform::serial::WriteText(_players); }
  std::string GetSerializedCharacterData() const override { return platform::serial::WriteText(_characters); }
  std::string GetSerializedItemsData() const override { return platform::serial::WriteText(_items); }
  std::string GetSerializedBuildingsData() const override { return platform::serial::WriteText(_buildings); }
  std::string GetSerializedInventoryData() const override { return platform::serial::WriteText(_inventories); }
  std::string GetSerializedProgressData() const override { return platform::serial::WriteText(_progress); }
  std::string GetSerializedQuestsData() const override { return platform::serial::WriteText(_quests); }
  std::string GetSerializedQuestsGroupsData() const override { return platform::serial::WriteText(_questGroups); }
  std::string GetSerializedStatisticsData() const override { return platform::serial::WriteText(_statistics); }
  std::string GetSerializedSalesData() const override { return platform::serial::WriteText(_sales); }
  std::string GetSerializedIncrementalSalesData() const override { return platform::serial::WriteText(_incrementalSales); }
  std::string GetSerializedPlayerChestData() const override { return platform::serial::WriteText(_playerChests); }
  std::string GetSerializedFreeChestData() const override { return platform::serial::WriteText(_freeChests); }

  // The default is used in two places: here when no such variable is held, and inside the
  // variable's own getter, which receives it for a value it cannot answer with. The other typed
  // getters work the same way.
  int64_t GetVariableLong(const std::string& name, int64_t defaultValue) const override {
    const GameVariableModel* variable = GetGameVariable(name);
    return variable ? variable->GetAsLong(defaultValue) : defaultValue;
  }
  std::string GetVariableString(const std::string& name, const std::string& defaultValue) const override {
    const GameVariableModel* variable = GetGameVariable(name);
    return variable ? variable->GetAsString(defaultValue) : defaultValue;
  }
  DateTime GetVariableDateTime(const std::string& name, const DateTime& defaultValue) const override {
    const GameVariableModel* variable = GetGameVariable(name);
    return variable ? variable->GetAsDateTime(defaultValue) : defaultValue;
  }
  double GetVariableDouble(const std::string& name, double defaultValue) const override {
    const GameVariableModel* variable = GetGameVariable(name);
    return variable ? variable->GetAsDouble(defaultValue) : defaultValue;
  }
  std::string GetVariableSprite(const std::string& name, const std::string& defaultSprite) const override {
    const GameVariableModel* variable = GetGameVariable(name);
    return variable ? variable->GetAsSprite(defaultSprite) : defaultSprite;
  }
  // Edits made through this reference bypass MergeVariables, which is where a picture fetched for
  // an old value gets dropped.
  GameVariables& GetGameVariables() override { return gameVariables; }
  // The pointer leads into the table itself, so it must not be kept across a Clear or the removal
  // of that variable.
  const GameVariableModel* GetGameVariable(const std::string& name) const override {
    auto it = gameVariables.find(name);
    return it == gameVariables.end() ? nullptr : &it->second;
  }
  GameVariableSelection GetVariablesStartingWith(std::string prefix) const override {
    return GameVariableSelection(gameVariables, std::move(prefix));
  }

  // Empties the tables and the variables, the main character included. The inbox, both friend
  // records and main_player_id keep their values, so a following "main_player" member creates its
  // record under the id already in use.
  void Clear() override {
    _players.clear();
    _characters.clear();
    _items.clear();
    _buildings.clear();
    _inventories.clear();
    _progress.clear();
    _quests.clear();
    _questGroups.clear();
    _statistics.clear();
    _sales.clear();
    _incrementalSales.clear();
    _playerChests.clear();
    _freeChests.clear();
    _clans.clear();
    gameVariables.clear();
  }

  // A derived model with members of its own overrides these two.
  void PopulateFrom(const platform::serial::Json& in, platform::serial::ReadContext& context) override {
    ReadModel(in, *this, context);
  }
  void WriteTo(platform::serial::Json& out, platform::serial::WriteContext& context) const override {
    WriteModel(*this, out, context);
  }

  // Static and not virtual, so a derived model can call it for the shared members and then read
  // its own. Only the members present in the input are touched, and a key not listed here is
  // passed over without an error.
  static void ReadModel(const platform::serial::Json& in, GameDynamicModelOf& m, platform::serial::ReadContext& c) {
    namespace serial = platform::serial;
    // Anything but an object, null included, is reported and leaves the model as it was.
    if (!in.is_object()) {
      c.Error("expected object");
      return;
    }
    for (const auto& [key, value] : serial::Members(in)) {
      // The scope needs a name: an unnamed temporary would be destroyed at the end of this
      // statement, before the member is read.
      auto scope = c.Enter(key);
      // Members take effect in the order they are visited. "main_player" fills the character
      // main_player_id names at that moment, so an id that comes after it applies only to later
      // lookups and fills.
      if (key == "main_player") m.PopulateMainCharacter(value, c);
      else if (key == "main_player_id") (void)serial::detail::ReadFresh(value, m.main_player_id, c);
      else if (key == "players") MergeRecords(value, m._players, c);
      else if (key == "characters") MergeRecords(value, m._characters, c);
      else if (key == "items") MergeRecords(value, m._items, c);
      else if (key == "buildings") MergeRecords(value, m._buildings, c);
      else if (key == "inventories") MergeRecords(value, m._inventories, c);
      else if (key == "progress") MergeRecords(value, m._progress, c);
      else if (key == "statistics") MergeRecords(value, m._statistics, c);
      else if (key == "quests") MergeRecords(value, m._quests, c);
      else if (key == "questGroups") MergeRecords(value, m._questGroups, c);
      else if (key == "playerChests") MergeRecords(value, m._playerChests, c);
      else if (key == "freeChests") MergeRecords(value, m._freeChests, c);
      else if (key == "clans") MergeRecords(value, m._clans, c);
      else if (key == "gameVariables") m.MergeVariables(value, c);
      else if (key == "sales") ReplaceRecords(value, m._sales, c);
      else if (key == "incrementalSales") ReplaceRecords(value, m._incrementalSales, c);
      else if (key == "inbox") ReplaceRecord(value, m.inbox, c);
      else if (key == "friends") ReplaceRecordInPlace(value, m.friends, c);
      else if (key == "suggested_friends") ReplaceRecordInPlace(value, m.suggested_friends, c);
    }
  }

  // There is no "main_player" member in the output, because that record is already among
  // "characters". A fresh model writes main_player_id as MAIN_PLAYER and one character under that
  // same id, and reading this back merges into the same entry. A table added to the model needs a
  // line here and a branch in ReadModel.
  static void WriteModel(const GameDynamicModelOf& m, platform::serial::Json& out, platform::serial::WriteContext& c) {
    namespace serial = platform::serial;
    // Starts from an empty object, so whatever out held before is discarded.
    out = serial::Json::object();
    auto put = [&](const char* key, const auto& value) { serial::detail::WriteValue(value, serial::AppendMember(out, key), c); };
    put("main_player_id", m.main_player_id);
    put("players", m._players);
    put("characters", m._characters);
    put("items", m._items);
    put("buildings", m._buildings);
    put("inventories", m._inventories);
    put("progress", m._progress);
    put("statistics", m._statistics);
    put("quests", m._quests);
    put("questGroups", m._questGroups);
    put("sales", m._sales);
    put("incrementalSales", m._incrementalSales);
    put("playerChests", m._playerChests);
    put("freeChests", m._freeChests);
    put("clans", m._clans);
    put("gameVariables", m.gameVariables);
    put("inbox", m.inbox);
    put("friends", m.friends);
    put("suggested_friends", m.suggested_friends);
  }

  // Goes straight to ReadModel and not through the virtual PopulateFrom, so overriding
  // PopulateFrom alone does not change what this reads. WriteJson stands in the same relation to
  // WriteTo.
  static void ReadJson(const platform::serial::Json& in, GameDynamicModelOf& m, platform::serial::ReadContext& c) {
    ReadModel(in, m, c);
  }
  static void WriteJson(const GameDynamicModelOf& m, platform::serial::Json& out, platform::serial::WriteContext& c) {
    WriteModel(m, out, c);
  }

 protected:
  // C++ allows covariant return types for raw pointers and references but not for smart pointers,
  // so the getters with derived types cannot override these. Each one calls its typed getter and
  // lets the result convert. A missing player therefore logs an error through this path too.
  Record<PlayerDynamicModel> FindPlayer(const std::string& id) const override { return GetPlayer(id); }
  Record<CharacterDynamicModel> FindCharacter(const std::string& id) const override { return GetCharacter(id); }
  Record<ItemDynamicModel> FindItem(const std::string& id) const override { return GetItem(id); }
  Record<BuildingDynamicModel> FindBuilding(const std::string& id) const override { return GetBuilding(id); }
  Record<InventoryDynamicModel> FindInventory(const std::string& id) const override { return GetInventory(id); }
  Record<QuestDynamicModel> FindQuest(const std::string& id) const override { return GetQuest(id); }
  Record<QuestGroupDynamicModel> FindQuestsGroup(const std::string& id) const override { return GetQuestGroup(id); }
  Record<StatisticsDynamicModel> FindStatistic(const std::string& id) const override { return GetStatistic(id); }
  Record<SaleDynamicModel> FindSale(const std::string& id) const override { return GetSale(id); }
  Record<IncrementalSaleDynamicModel> FindIncrementalSale(const std::string& id) const override { return GetIncrementalSale(id); }
  Record<ChestDynamicModel> FindPlayerChest(const std::string& id) const override { return GetPlayerChest(id); }
  Record<ChestDynamicModel> FindFreeChest(const std::string& id) const override { return GetFreeChest(id); }
  Record<InventoryDynamicModel> FindInventoryByTemplateId(const std::string& templateId) const override {
    return GetInventoryByTemplateId(templateId);
  }
  Record<ProgressDynamicModel> FindProgress(const std::string& templateId) const override {
    return GetProgressByTemplateId(templateId);
  }
  Record<InBoxModel> FindInbox() const override { return inbox; }
  Record<CharacterDynamicModel> FindMainCharacter() const override { return GetMainCharacter(); }
  // A vector of derived records does not convert to a vector of base records, so the list is built
  // again here, converting one element at a time.
  std::vector<Record<BuildingDynamicModel>> AllBuildings() const override {
    std::vector<Record<BuildingDynamicModel>> out;
    out.reserve(_buildings.size());
    for (const auto& [id, record] : _buildings) out.push_back(record);
    return out;
  }

 private:
  // Answers null both for an id that is not held and for an entry whose record is null; callers
  // cannot tell the two apart.
  template <class T>
  static Record<T> Lookup(const platform::OrderedMap<Record<T>>& map, const std::string& id) {
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
  }


  // A new record read from the value replaces the old one when it reads.
  template <class T>
  static void ReplaceRecord(const platform::serial::Json& in, Record<T>& record, platform::serial::ReadContext& c) {
    // Reading into a separate pointer keeps the held record untouched until the new one has proved
    // complete.
    Record<T> fresh;
    // A JSON null means no change, not removal.
    if (in.is_null()) return;
    // The context may already carry errors from earlier members, so only the difference counts.
    // With 2 errors before, a count still at 2 lets the new record in, while 3 keeps the old one.
    const std::size_t before = c.ErrorCount();
    platform::serial::detail::ReadPointer<T>(in, fresh, c);
    if (fresh && c.ErrorCount() == before) record = std::move(fresh);
  }

  // The same for a friend list, but the held record takes the new lists, time and count,
  // so observers of its count hear the change.
  template <class T>
  static void ReplaceRecordInPlace(const platform::serial::Json& in, Record<T>& record, platform::serial::ReadContext& c) {
    // Remembers the object observers are attached to, since ReplaceRecord may put a different one
    // in its place.
    Record<T> held = record;
    ReplaceRecord(in, record, c);
    // With no earlier record there is nobody to notify, and the new one simply stays. An unchanged
    // pointer means the input was null or did not read cleanly, so there is nothing to copy.
    if (!held || record == held) return;
    // Only these three members are carried over, so a member added to the friend records must be
    // copied here too or its new value is lost with the temporary record.
    held->friends = std::move(record->friends);
    held->last_refresh = record->last_refresh;
    // Set last, so an observer called by the count already finds the new list and refresh time on
    // the record.
    held->friendsCount.SetValue(record->friendsCount.Value());
    // Puts the original object back, and pointers handed out earlier go on showing current data.
    record = std::move(held);
  }

  // Filled in place; after a Clear, or for a main_player_id no record is held under, a
  // new main character is made there first.
  void PopulateMainCharacter(const platform::serial::Json& value, platform::serial::ReadContext& c) {
    if (value.is_null()) return;
    // The subscript adds an empty entry when the id is not held, and the reference makes the
    // record created below land directly in the table.
    Record<TCharacter>& main = _characters[main_player_id];
    if (!main) main = std::make_shared<TCharacter>();
    platform::serial::detail::ReadPointer<TCharacter>(value, main, c);
  }

  // A variable whose value changes drops the picture fetched for the old value.
  void MergeVariables(const platform::serial::Json& value, platform::serial::ReadContext& c) {
    // Holds pointers into the variable table, so the entries must stay where they are until the
    // comparison after the merge is done.
    std::vector<std::pair<GameVariableModel*, std::string>> before;
    before.reserve(gameVariables.size());
    // Only variables with a fetched picture are noted, because the others have nothing to drop.
    // Their old text is copied, as the merge overwrites it in place.
    for (auto& [name, variable] : gameVariables)
      if (!variable._finalImage.empty()) before.emplace_back(&variable, variable.Value);
    MergeValues(value, gameVariables, c);
    // For a variable with a fetched picture and the value "a", a reply with "b" clears the
    // picture, while "a" again keeps it and spares another fetch.
    for (auto& [variable, oldValue] : before)
      if (variable->Value != oldValue) variable->_finalImage.clear();
  }

  platform::OrderedMap<Record<TPlayer>> _players;
  // Includes the main character, under main_player_id.
  platform::OrderedMap<Record<TCharacter>> _characters;
  platform::OrderedMap<Record<TItems>> _items;
  platform::OrderedMap<Record<TBuilding>> _buildings;
  platform::OrderedMap<Record<TInventory>> _inventories;
  // Keyed by template id, unlike the inventories, which are keyed by their own id.
  platform::OrderedMap<Record<TProgress>> _progress;
  platform::OrderedMap<Record<TQuest>> _quests;
  platform::OrderedMap<Record<TQuestGroup>> _questGroups;
  platform::OrderedMap<Record<TStatisticsModel>> _statistics;
  platform::OrderedMap<Record<TSale>> _sales;
  platform::OrderedMap<Record<TIncrementalSale>> _incrementalSales;
  platform::OrderedMap<Record<ChestDynamicModel>> _playerChests;
  platform::OrderedMap<Record<ChestDynamicModel>> _freeChests;
  platform::OrderedMap<Record<ClanDynamicModel>> _clans;
};

// The model with the framework's own record types. It declares ReadJson and WriteJson for its own
// type and adds no members, so both pass directly to the shared ReadModel and WriteModel.
class GameDynamicModel : public GameDynamicModelOf<> {
 public:
  using Interfaces = std::tuple<IGameDynamicModel>;
  static void ReadJson(const platform::serial::Json& in, GameDynamicModel& m, platform::serial::ReadContext& c) {
    ReadModel(in, m, c);
  }
  static void WriteJson(const GameDynamicModel& m, platform::serial::Json& out, platform::serial::WriteContext& c) {
    WriteModel(m, out, c);
  }
};

}  // namespace framework
