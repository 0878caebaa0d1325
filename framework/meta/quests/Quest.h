/*
 * Quest and QuestGroup each join a read-only template, shared between instances, to a mutable
 * player record, and keep working when either is null. Ids come from the record, definitions from
 * the template. The group registry looks quests up in the quest registry to fill each group's
 * Quests, so quests have to be registered before their groups can resolve.
 */
#pragma once
// Quests and quest groups over their templates and the player's records, and their
// registries. A group is resolved once every quest it lists is registered.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/bus/IMessageBus.h"
#include "framework/kernel/collections/DataWarehouse.h"
#include "framework/kernel/collections/IModel.h"
#include "framework/records/QuestRecords.h"
#include "platform/core/OrderedMap.h"
#include "platform/di/Factory.h"
#include "platform/di/Injectable.h"

namespace framework {

// Sent by QuestsSystem when a quest's record reports completion, not when a local goal check
// passes.
struct EventQuestCompleted : IMessageBusEvent {
  explicit EventQuestCompleted(std::string id) : IdQuestCompleted(std::move(id)) {}
  std::string IdQuestCompleted;  // the quest record's id
};

// With a null Template or Data the getters return neutral values and the setters do nothing.
// QuestsSystem may replace Data with a newer record, so fetch it again rather than keeping a copy
// of the pointer.
class Quest : public IModel {
 public:
  enum class EContext { NONE = 0, GLOBAL = 1, LOCAL = 2 };
  using Factory = platform::di::Factory<Quest, std::shared_ptr<const QuestStaticModel>, std::shared_ptr<QuestDynamicModel>>;

  Quest(std::shared_ptr<const QuestStaticModel> templateModel, std::shared_ptr<QuestDynamicModel> data);

  std::shared_ptr<const QuestStaticModel> Template;
  std::shared_ptr<QuestDynamicModel> Data;
  std::vector<std::string> GoalCheck;  // copied from the template at construction
  std::vector<EContext> GoalContext;   // parsed at construction

  std::string Id() const override { return Data ? Data->id : std::string(); }
  // Changes the record only. The key a registry or a group's Quests holds for this quest is not
  // touched here.
  void SetId(const std::string& id) override {
    if (Data) Data->id = id;
  }
  // A template id of "q1" gives "q1_DEFINITION"; without a template the result is just
  // "_DEFINITION".
  std::string DefinitionKey() const { return (Template ? Template->id : std::string()) + "_DEFINITION"; }
  bool IsCompleted() const { return Data && Data->is_completed.Value(); }
  void SetIsCompleted(bool value) {
    if (Data) Data->is_completed.SetValue(value);
  }
  bool IsClaimed() const { return Data && Data->is_claimed.Value(); }
  void SetIsClaimed(bool value) {
    if (Data) Data->is_claimed.SetValue(value);
  }
  int64_t StartTime() const { return Data ? Data->start_time : 0; }
  // A quest without a template counts as checked in the client.
  bool IsCheckedInServer() const { return Template && Template->resolved_at_server; }
  bool IsCheckedInClient() const { return !IsCheckedInServer(); }
  bool GetIsServerQuest() const { return IsCheckedInServer(); }
  int32_t ChecksCount() const { return Template ? static_cast<int32_t>(Template->goal_check.size()) : 0; }
  // Counts resources, not amounts: a resource with no matching amount is still a reward, of amount
  // 0.
  int32_t RewardsCount() const { return Template ? static_cast<int32_t>(Template->reward_resource.size()) : 0; }
  std::string RewardGachaId() const { return Template ? Template->reward_gacha : std::string(); }
  std::string RewardChestId() const { return Template ? Template->reward_chest : std::string(); }
  // Both an empty id and the exact text "none" mean no gacha. RewardChestId has no such test, so
  // its callers see "none" as it stands.
  bool HasRewardGacha() const { return !RewardGachaId().empty() && RewardGachaId() != "none"; }

  // Out of range: "none", 0, "none", NONE, empty, 0, 0, 0 and empty.
  std::string GetResourceRewardId(int32_t i) const;
  int32_t GetResourceRewardAmount(int32_t i) const;
  // One index runs through the parallel goal lists: check, context, parameter, target, initial
  // value and progress. A list shorter than the others yields its fallback for the missing goals.
  std::string GetCheckType(int32_t i) const;
  EContext GetContext(int32_t i) const;
  std::string GetParameter(int32_t i) const;
  int32_t GetTargetValue(int32_t i) const;
  int32_t GetInitialValue(int32_t i) const;
  float GetProgress(int32_t i) const;
  std::string GetVisualProgress(int32_t i) const;

  // The name as written, else in upper case, else in lower case; NONE otherwise.
  static EContext ParseContext(const std::string& text);
};

class QuestGroup : public IModel {
 public:
  using Factory =
      platform::di::Factory<QuestGroup, std::shared_ptr<const QuestGroupStaticModel>, std::shared_ptr<QuestGroupDynamicModel>>;

  QuestGroup(std::shared_ptr<const QuestGroupStaticModel> templateModel, std::shared_ptr<QuestGroupDynamicModel> data);

  std::shared_ptr<const QuestGroupStaticModel> Template;
  std::shared_ptr<QuestGroupDynamicModel> Data;
  // Keyed by quest id. QuestsSystem clears it when it rebinds the group, and it may be partly
  // filled until every listed quest is found.
  platform::OrderedMap<std::shared_ptr<Quest>> Quests;  // filled by the group registry

  std::string Id() const override { return Data ? Data->id : std::string(); }
  void SetId(const std::string& id) override {
    if (Data) Data->id = id;
  }
  // The template's dates bound the group's availability; StartedTime and RefreshTime below read
  // the player's record instead and play no part in that test.
  int64_t StartTime() const { return Template ? Template->start_date : 0; }
  int64_t EndTime() const { return Template ? Template->end_date : 0; }
  int64_t StartedTime() const { return Data ? Data->start_date : 0; }
  int64_t RefreshTime() const { return Data ? Data->end_date : 0; }
  bool ActiveOnRegister() const { return Template && Template->active_on_register; }
  int32_t ActiveQuests() const { return Template ? Template->active_quests : 0; }
  std::string ManagerId() const { return Template ? Template->manager : std::string(); }
  std::string ManagerParameter() const { return Template ? Template->manager_parameter : std::string(); }
};

// Adds only the interface list; QuestsSystem and the group registry reach it as IWarehouse<Quest>.
class QuestsWarehouse : public DataWarehouse<Quest> {
 public:
  using Interfaces = std::tuple<IWarehouse<Quest>>;
};

// Holds the quest registry.
class QuestsGroupsWarehouse : public DataWarehouse<QuestGroup>, public platform::di::IInjectable {
 public:
  using Interfaces = std::tuple<IWarehouse<QuestGroup>>;
  using DataWarehouse<QuestGroup>::ResolveReferences;
  void Inject(platform::di::Container& container) override;

  // Null until Inject runs, and afterwards too if no quest registry is bound.
  std::shared_ptr<IWarehouse<Quest>> quests;

 protected:
  // Each listed quest found in the quest registry goes into Quests under its id; true
  // when every one was found.
  bool ResolveReferences(const Pointer& group) override;
};

}  // namespace framework
