#pragma once
// Keeps the quest and quest-group registries in step with the player's data after every
// successful server call (the server layer posts OnCallBaseOk before the call's own ok
// callback, so the rebuild has run when a caller hears the reply), evaluates the goals of
// the quests the client resolves, and posts EventQuestCompleted once per completion.
//
// A registered quest or group is rebound to the record of each new reply; each quest
// record's completion is watched through one subscription, dropped when its record is
// replaced or its quest leaves, so a quest that stays complete is not announced again.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "framework/kernel/collections/IWarehouse.h"
#include "framework/meta/quests/Quest.h"
#include "platform/core/Connection.h"
#include "platform/di/Injectable.h"
#include "platform/di/Lifecycle.h"

namespace framework {

class Arena;
class Building;
class CallFactory;
class CallQuestsClaim;
class CallQuestsRefresh;
class IAnalyticsProvider;
class Character;
class IGameDynamicModel;
class IGameStaticModel;
class IMessageBusGlobalSubscriber;
class Item;
class Progress;
class ServerTimeController;
class Statistic;
class UserController;
class UserModel;
struct GameSettings;
struct OnCallBaseOk;

class QuestsSystem : public platform::di::IInjectable,
                     public platform::di::IInitializable,
                     public platform::di::IDisposable {
 public:
  ~QuestsSystem() override;
  void Inject(platform::di::Container& container) override;
  // Subscribes to the announcement of every successful call; again does nothing.
  void Initialize() override;
  void Dispose() override;

  std::shared_ptr<Quest> ConsolidateQuestInWarehouses(const std::string& id);
  std::shared_ptr<QuestGroup> ConsolidateQuestGroupInWarehouses(const std::string& id);
  // Watches every quest record of the dynamic data, then (unless the game settings turn
  // it off) consolidates every quest and group and resolves both registries.
  void Rebuild();

  bool CheckQuestCompletion(const Quest& quest) const;
  bool CheckQuestsCompletion(const QuestGroup& group) const;
  // Every available group passes.
  bool CheckQuestsCompletion() const;
  bool IsGroupAvailable(const QuestGroup& group) const;
  bool IsQuestAvailable(const QuestGroup& group, const Quest& quest) const;
  bool IsQuestCompleted(const Quest& quest) const { return quest.IsCompleted() || CheckQuestCompletion(quest); }
  int32_t GetCurrentProgress(const std::string& checkType, Quest::EContext context, const std::string& parameter,
                             int32_t initialValue) const;

  // Claims a completed quest: the flag and the rewards are taken at once and the quest
  // leaves its group, the registry and the dynamic data before the reply arrives. A
  // refused claim posts SyncErrorEvent with the call's code before onFail, so the restart
  // brings back the server's state. Callbacks receive the call; either may be empty.
  void Claim(const std::shared_ptr<QuestGroup>& group, const std::shared_ptr<Quest>& quest,
             std::function<void(CallQuestsClaim&)> onOk, std::function<void(CallQuestsClaim&)> onFail);
  void Refresh(std::function<void(CallQuestsRefresh&)> onOk, std::function<void(CallQuestsRefresh&)> onFail);

  void OnCallSuccess(const OnCallBaseOk& event);

 protected:
  void DeleteClaimedQuest(QuestGroup& group, const Quest& quest);

 private:
  struct Watch {
    std::shared_ptr<QuestDynamicModel> record;
    platform::Connection subscription;
    bool announced = false;
    uint64_t pass = 0;  // the last rebuild that found its record
  };

  void WatchCompletion(const std::string& id, const std::shared_ptr<QuestDynamicModel>& record);
  // The measure of a check type; met is set for "CHECK_QUEST_COMPLETED", whose value is 0.
  int32_t CurrentValue(const std::string& checkType, const std::string& parameter, bool* met) const;
  int32_t ArenaIndex() const;
  int64_t Now() const;

  std::shared_ptr<IWarehouse<Quest>> _quests;
  std::shared_ptr<IWarehouse<QuestGroup>> _groups;
  std::shared_ptr<IWarehouse<Arena>> _arenas;
  std::shared_ptr<IWarehouse<Progress>> _progress;
  std::shared_ptr<IWarehouse<Building>> _buildings;
  std::shared_ptr<IWarehouse<Character>> _characters;
  std::shared_ptr<IWarehouse<Item>> _items;
  std::shared_ptr<IWarehouse<Statistic>> _statistics;
  std::shared_ptr<ServerTimeController> _serverTime;
  std::shared_ptr<UserController> _user;
  std::shared_ptr<UserModel> _profile;
  std::shared_ptr<IGameDynamicModel> _dynamicModel;
  std::shared_ptr<IGameStaticModel> _staticModel;
  std::shared_ptr<GameSettings> _gameSettings;
  std::shared_ptr<IMessageBusGlobalSubscriber> _bus;
  std::shared_ptr<Quest::Factory> _questFactory;
  std::shared_ptr<QuestGroup::Factory> _groupFactory;
  std::shared_ptr<CallFactory> _calls;
  std::shared_ptr<IAnalyticsProvider> _analytics;
  platform::Connection _onCallOk;  // every successful call
  std::unordered_map<std::string, Watch> _watches;
  uint64_t _pass = 0;
};

}  // namespace framework
