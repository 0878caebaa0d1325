/*
 * Keeps the quest and group registries in step with the player's data and judges whether goals are
 * met. After Initialize, each OnCallBaseOk on the bus triggers Rebuild, which first renews the
 * completion watches, then creates or rebinds quests, then groups, and finally resolves
 * references. Claim changes local state while the call is being prepared and drops the quest once
 * the call is sent. The completion checks only read: they compare values from the other registries
 * and the user with the template's targets. Inject must run before everything else.
 */
#include "framework/meta/quests/QuestsSystem.h"

#include <algorithm>
#include <vector>

#include "framework/kernel/boot/GameSettings.h"
#include "framework/kernel/bus/IMessageBus.h"
#include "framework/kernel/data/AnalyticsEvents.h"
#include "framework/kernel/data/IAnalyticsProvider.h"
#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/kernel/data/IGameStaticModel.h"
#include "framework/kernel/data/SessionEvents.h"
#include "framework/kernel/data/UserController.h"
#include "framework/kernel/data/UserModel.h"
#include "framework/meta/warehouses/Warehouses.h"
#include "framework/server/ServerTimeController.h"
#include "framework/server/catalogue/QuestCalls.h"
#include "framework/server/engine/CallEvents.h"
#include "framework/server/engine/SendCall.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"

namespace framework {

// The bus and record subscriptions call back into this object, so they must end with it.
QuestsSystem::~QuestsSystem() { Dispose(); }

void QuestsSystem::Inject(platform::di::Container& container) {
  // What comes from Resolve is used without null checks: both registries and both models. What
  // comes from TryResolve may be null, and each use has to allow for that.
  _quests = container.Resolve<IWarehouse<Quest>>();
  _groups = container.Resolve<IWarehouse<QuestGroup>>();
  _arenas = container.TryResolve<IWarehouse<Arena>>();
  _progress = container.TryResolve<IWarehouse<Progress>>();
  _buildings = container.TryResolve<IWarehouse<Building>>();
  _characters = container.TryResolve<IWarehouse<Character>>();
  _items = container.TryResolve<IWarehouse<Item>>();
  _statistics = container.TryResolve<IWarehouse<Statistic>>();
  _serverTime = container.TryResolve<ServerTimeController>();
  _user = container.TryResolve<UserController>();
  _profile = container.TryResolve<UserModel>();
  _dynamicModel = container.Resolve<IGameDynamicModel>();
  _staticModel = container.Resolve<IGameStaticModel>();
  _gameSettings = container.TryResolve<GameSettings>();
  _bus = container.TryResolve<IMessageBusGlobalSubscriber>();
  _questFactory = container.TryResolve<Quest::Factory>();
  _groupFactory = container.TryResolve<QuestGroup::Factory>();
  _calls = container.TryResolve<CallFactory>();
  _analytics = container.TryResolve<IAnalyticsProvider>();
}

void QuestsSystem::Initialize() {
  // A second call while connected does nothing; otherwise each answer would trigger two rebuilds.
  if (_onCallOk.Active() || !_bus) return;
  _onCallOk = _bus->ConnectToGlobalBus<OnCallBaseOk>(this, &QuestsSystem::OnCallSuccess);
}

void QuestsSystem::Dispose() {
  // The bus goes first, so that no later answer can fill _watches again through Rebuild.
  _onCallOk.Dispose();
  _watches.clear();
}

void QuestsSystem::OnCallSuccess(const OnCallBaseOk&) { Rebuild(); }

void QuestsSystem::Claim(const std::shared_ptr<QuestGroup>& group, const std::shared_ptr<Quest>& quest,
                         std::function<void(CallQuestsClaim&)> onOk, std::function<void(CallQuestsClaim&)> onFail) {
  if (!group || !quest || !group->Data || !quest->Data) {
    platform::Log::Error("QuestsSystem: a claim needs a quest and its group");
    return;
  }
  // The template's id and rewards are copied out now, because the quest may be gone from the
  // registries by the time the answer arrives. Without a template the id is empty and there are no
  // rewards.
  const std::shared_ptr<const QuestStaticModel> templ = quest->Template;
  const std::string templateId = templ ? templ->id : std::string();
  struct Reward {
    std::string resource;
    int32_t amount;
  };
  std::vector<Reward> rewards;
  // Amounts may be fewer than resources: with three resources and two amounts the third reward
  // gets 0.
  for (int32_t i = 0; templ && i < quest->RewardsCount(); ++i)
    rewards.push_back({templ->reward_resource[i],
                       i < static_cast<int32_t>(templ->reward_amount.size()) ? templ->reward_amount[i] : 0});
  const bool sent = SendCallAnswering<CallQuestsClaim>(
      _calls.get(),
      [&](CallQuestsClaim& call) {
        // The claim and the rewards take effect locally while the call is being filled in, before
        // any answer. This lambda captures by reference, so it may run only while Claim is on the
        // stack; the two answer lambdas own copies of what they need.
        quest->SetIsClaimed(true);
        if (_user)
          for (const Reward& reward : rewards) _user->AddResourceAmount(reward.resource, reward.amount);
        call.QuestGroup(group->Data->id);
        call.QuestId(quest->Data->id);
      },
      [this, templateId, rewards, onOk = std::move(onOk)](CallQuestsClaim& done) {
        if (_analytics) {
          _analytics->SendEvent(std::make_shared<DesignEvent>(templateId, std::map<std::string, std::string>{},
                                                              std::vector<std::string>{"Quests", "Claimed"}));
          for (const Reward& reward : rewards)
            _analytics->SendEvent(std::make_shared<ResourceEvent>(ResourceEvent::EType::Addition, "Quest", templateId,
                                                                  static_cast<float>(reward.amount), reward.resource));
        }
        if (onOk) onOk(done);
      },
      [this, onFail = std::move(onFail)](CallQuestsClaim& done) {
        // The failure goes out on the bus with its error code before the caller's own handler
        // runs.
        if (_bus) _bus->Notify(SyncErrorEvent(done.errorCode));
        if (onFail) onFail(done);
      });
  // If nothing was sent, the quest stays in its group, the registry and the data.
  if (sent) DeleteClaimedQuest(*group, *quest);
}

void QuestsSystem::Refresh(std::function<void(CallQuestsRefresh&)> onOk,
                           std::function<void(CallQuestsRefresh&)> onFail) {
  // There is nothing to fill in, and the registries are not touched here; they change in Rebuild
  // when OnCallBaseOk arrives.
  SendCallAnswering<CallQuestsRefresh>(
      _calls.get(), [](CallQuestsRefresh&) {}, std::move(onOk), std::move(onFail));
}

void QuestsSystem::DeleteClaimedQuest(QuestGroup& group, const Quest& quest) {
  // Taken by value first, since the steps below release references to the quest.
  const std::string id = quest.Id();
  group.Quests.erase(id);
  if (_quests->Find(id)) _quests->Unregister(id);
  // The announced flag goes with the watch, so a later quest under the same id starts with a new
  // entry.
  _watches.erase(id);
  _dynamicModel->RemoveQuest(id);
}

void QuestsSystem::Rebuild() {
  const IGameDynamicModel::Ids ids = _dynamicModel->Quests();
  // Quests that left the data stop being watched: the ones this pass does not mark.
  ++_pass;
  // Watching comes before the settings test below, so completions are announced even when the
  // registries are not rebuilt.
  for (const std::string& id : ids) WatchCompletion(id, _dynamicModel->GetQuest(id));
  // On pass 7 an entry still marked 6 is dropped: its id has left the data or has no record.
  std::erase_if(_watches, [this](const auto& entry) { return entry.second.pass != _pass; });
  if (_gameSettings && _gameSettings->DISABLE_REBUILD_WAREHOUSES_IN_QUESTS) return;
  // Quests are registered before groups and resolved before them, because a group finds its
  // members in the quest registry.
  for (const std::string& id : ids) ConsolidateQuestInWarehouses(id);
  for (const std::string& id : _dynamicModel->QuestsGroups()) ConsolidateQuestGroupInWarehouses(id);
  _quests->ResolveAllReferences();
  _groups->ResolveAllReferences();
}

void QuestsSystem::WatchCompletion(const std::string& id, const std::shared_ptr<QuestDynamicModel>& record) {
  if (!record) return;
  Watch& watch = _watches[id];
  // Marked before the early return below; otherwise a quest whose record is unchanged would lose
  // its watch at the end of Rebuild.
  watch.pass = _pass;
  if (watch.record == record) return;
  // A new record for the id: the old subscription goes; a completion already announced
  // for this quest is not announced again.
  watch.subscription.Dispose();
  watch.record = record;
  // The callback captures the id and looks the entry up again, because a reference to the watch
  // would dangle once the entry is erased.
  watch.subscription = record->SubscribeToCompletion([this, id](const bool& completed) {
    auto found = _watches.find(id);
    if (found == _watches.end()) return;
    if (!completed) {
      // Turning back to false arms the announcement again: true, true, false, true sends two
      // events.
      found->second.announced = false;
      return;
    }
    if (found->second.announced) return;
    found->second.announced = true;
    if (_bus) _bus->Notify(EventQuestCompleted(id));
  });
}

std::shared_ptr<Quest> QuestsSystem::ConsolidateQuestInWarehouses(const std::string& id) {
  const auto record = _dynamicModel->GetQuest(id);
  if (!record) {
    platform::Log::Error("No quest data found in game dynamic model with id " + id);
    return nullptr;
  }
  const auto templateModel = _staticModel->GetQuest(record->template_id);
  if (!templateModel) {
    platform::Log::Error("No template with id " + record->template_id + " found for quest " + id);
    return nullptr;
  }
  // A registered quest stays the same object, so its holders see the new record. Its template and
  // the goals parsed from it remain those of its construction.
  if (auto registered = _quests->Find(record->id)) {
    // Rebound to this reply's record: a quest keeps no stale state.
    if (registered->Data != record) registered->Data = record;
    return registered;
  }
  auto quest =
      _questFactory ? _questFactory->Create(templateModel, record) : std::make_shared<Quest>(templateModel, record);
  _quests->Register(record->id, quest);
  return quest;
}

std::shared_ptr<QuestGroup> QuestsSystem::ConsolidateQuestGroupInWarehouses(const std::string& id) {
  const auto record = _dynamicModel->GetQuestGroup(id);
  if (!record) {
    platform::Log::Error("No quest group data found in game dynamic model with id " + id);
    return nullptr;
  }
  const auto templateModel = _staticModel->GetQuestGroup(record->template_id);
  if (!templateModel) {
    platform::Log::Error("No template with id " + record->template_id + " found for quest group " + id);
    return nullptr;
  }
  if (auto registered = _groups->Find(id)) {
    if (registered->Data != record) registered->Data = record;
    // Resolving only adds quests, so without this a quest dropped from the record's list would
    // stay in the group.
    registered->Quests.clear();
    // Registered again, so it waits in the unresolved queue for its quests.
    _groups->Unregister(id);
    _groups->Register(id, registered);
    return registered;
  }
  auto group = _groupFactory ? _groupFactory->Create(templateModel, record)
                             : std::make_shared<QuestGroup>(templateModel, record);
  _groups->Register(id, group);
  return group;
}

// Without a server clock the time is 0, which the availability tests below then compare with the
// start and end dates.
int64_t QuestsSystem::Now() const { return _serverTime ? _serverTime->GetServerTimestamp() : 0; }

int32_t QuestsSystem::ArenaIndex() const {
  const int32_t elo = _profile ? _profile->elo.Value() : 0;
  int32_t result = 0;
  int32_t counter = 0;
  for (const std::string& id : _staticModel->Arenas()) {
    const auto arena = _arenas ? _arenas->Find(id) : nullptr;
    // The lower bound is included and the upper one is not: with ranges 0 to 100 and 100 to 200,
    // an elo of 100 gives index 1. If no range matches, the result is 0.
    if (arena && elo >= arena->MinElo() && elo < arena->MaxElo()) result = counter;
    // Counts unregistered arenas too, so the index is the position in the static model's list.
    ++counter;
  }
  return result;
}

// Turns a check name into the player's present value. An unknown name or a missing registry gives
// 0, so callers can't tell those from a real 0. Only CHECK_QUEST_COMPLETED writes to met, and its
// return value carries no meaning.
int32_t QuestsSystem::CurrentValue(const std::string& checkType, const std::string& parameter, bool* met) const {
  if (checkType == "CHECK_RESOURCE_AMOUNT") return _user ? _user->GetResourceAmount(parameter) : 0;
  if (checkType == "CHECK_ARENA_LEVEL") return ArenaIndex();
  if (checkType == "CHECK_BUILDING_LEVEL") {
    int32_t best = 0;
    if (_buildings)
      _buildings->Visit([&](const std::shared_ptr<Building>& b) {
        // The best match counts, one above its Level(): levels 2 and 4 give 5. A building at level
        // 0 gives 1, which keeps 0 for having none.
        if (b->TemplateId() == parameter) best = std::max(best, b->Level() + 1);
      });
    return best;
  }
  if (checkType == "CHECK_RESOURCE_COLLECTION_AMOUNT" || checkType == "CHECK_PROGRESS_AMOUNT") {
    // Collected totals are stored as progress entries under a suffixed id: the parameter "GOLD"
    // looks up "GOLD_COLLECTED".
    const std::string id = checkType == "CHECK_PROGRESS_AMOUNT" ? parameter : parameter + "_COLLECTED";
    const auto progress = _progress ? _progress->Find(id) : nullptr;
    return progress ? progress->CurrentLevel() : 0;
  }
  if (checkType == "CHECK_QUEST_COMPLETED") {
    const auto quest = _quests->Find(parameter);
    // A quest that is not registered counts as not met. The pointer may be null when the caller
    // wants only the number.
    if (met) *met = quest && quest->IsCompleted();
    return 0;
  }
  if (checkType == "CHECK_CHARACTER_LEVEL") {
    int32_t best = 0;
    if (_characters)
      _characters->Visit([&](const std::shared_ptr<Character>& c) {
        if (c->TemplateId() == parameter) best = std::max(best, c->Level() + 1);
      });
    return best;
  }
  if (checkType == "CHECK_ITEM_QUANTITY") {
    int32_t count = 0;
    if (_items)
      _items->Visit([&](const std::shared_ptr<Item>& item) { count += item->TemplateId() == parameter ? 1 : 0; });
    return count;
  }
  if (checkType == "CHECK_STATISTIC") {
    const auto statistic = _statistics ? _statistics->Find(parameter) : nullptr;
    return statistic ? statistic->GetIntValue() : 0;
  }
  return 0;
}

// Every goal has to pass, and the first failure ends the search. A client-checked quest without
// goals counts as complete.
bool QuestsSystem::CheckQuestCompletion(const Quest& quest) const {
  // For a server-checked quest the record's flag decides alone; its goals are not evaluated here.
  if (quest.IsCheckedInServer()) return quest.IsCompleted();
  for (int32_t i = 0; i < static_cast<int32_t>(quest.GoalCheck.size()); ++i) {
    const std::string& type = quest.GoalCheck[static_cast<size_t>(i)];
    const int32_t initial = quest.GetContext(i) == Quest::EContext::LOCAL ? quest.GetInitialValue(i) : 0;
    bool met = false;
    const int32_t current = CurrentValue(type, quest.GetParameter(i), &met);
    // Has to come before the KNOWN test: this check is answered through met and is not in that
    // list, so it would fail there.
    if (type == "CHECK_QUEST_COMPLETED") {
      if (!met) return false;
      continue;
    }
    static const char* const KNOWN[] = {
        "CHECK_RESOURCE_AMOUNT", "CHECK_ARENA_LEVEL",     "CHECK_BUILDING_LEVEL", "CHECK_RESOURCE_COLLECTION_AMOUNT",
        "CHECK_PROGRESS_AMOUNT", "CHECK_CHARACTER_LEVEL", "CHECK_ITEM_QUANTITY",  "CHECK_STATISTIC"};
    // CurrentValue gives 0 for an unknown name, which would satisfy a target of 0, so such names
    // are refused here. A check added to CurrentValue must be added to KNOWN as well.
    if (std::find(std::begin(KNOWN), std::end(KNOWN), type) == std::end(KNOWN)) return false;
    if (current - initial < quest.GetTargetValue(i) - initial) return false;
  }
  return true;
}

int32_t QuestsSystem::GetCurrentProgress(const std::string& checkType, Quest::EContext context,
                                         const std::string& parameter, int32_t initialValue) const {
  const int32_t current = checkType == "CHECK_QUEST_COMPLETED" ? 0 : CurrentValue(checkType, parameter, nullptr);
  // With a current value of 12 and an initial value of 5, a LOCAL goal shows 7 and the others show
  // 12.
  return context == Quest::EContext::LOCAL ? current - initialValue : current;
}

bool QuestsSystem::CheckQuestsCompletion(const QuestGroup& group) const {
  // A quest already marked completed passes even if its goals no longer hold, for instance after
  // the resource was spent. An empty group passes.
  for (const auto& [id, quest] : group.Quests)
    if (!quest->IsCompleted() && !CheckQuestCompletion(*quest)) return false;
  return true;
}

bool QuestsSystem::CheckQuestsCompletion() const {
  bool all = true;
  _groups->Visit([&](const std::shared_ptr<QuestGroup>& group) {
    // Groups outside their dates are ignored, so the answer is true when none is available.
    if (IsGroupAvailable(*group) && !CheckQuestsCompletion(*group)) all = false;
  });
  return all;
}

bool QuestsSystem::IsGroupAvailable(const QuestGroup& group) const {
  const int64_t now = Now();
  // Both ends are included: a group from 100 to 200 is available at 200 and not at 201.
  return group.StartTime() <= now && now <= group.EndTime();
}

bool QuestsSystem::IsQuestAvailable(const QuestGroup& group, const Quest& quest) const {
  // The group's window comes from its template, the quest's own start from the record; a quest
  // without a record starts at 0.
  return IsGroupAvailable(group) && Now() >= quest.StartTime() && !quest.IsClaimed();
}

}  // namespace framework
