/*
 * Builds quests from a template and a player record, and answers lookups by goal or reward index
 * without failing on short lists or a missing model. Goal checks and contexts are taken from the
 * template once, in the constructor; the other values are read from Template or Data at each call.
 * The group registry then links groups to their quests by id.
 */
#include "framework/meta/quests/Quest.h"

#include <algorithm>
#include <cctype>

#include "platform/di/Container.h"

namespace framework {
namespace {

template <class T>
T At(const std::vector<T>& list, int32_t i, T fallback) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : fallback;
}

// The lambda takes unsigned char because toupper and tolower are undefined for negative char
// values.
std::string Cased(std::string text, int (*change)(int)) {
  std::transform(text.begin(), text.end(), text.begin(), [change](unsigned char c) { return static_cast<char>(change(c)); });
  return text;
}

}  // namespace

Quest::Quest(std::shared_ptr<const QuestStaticModel> templateModel, std::shared_ptr<QuestDynamicModel> data)
    : Template(std::move(templateModel)), Data(std::move(data)) {
  if (!Template) return;
  GoalCheck = Template->goal_check;
  GoalContext.reserve(Template->goal_context.size());
  for (const std::string& context : Template->goal_context) GoalContext.push_back(ParseContext(context));
}

Quest::EContext Quest::ParseContext(const std::string& text) {
  // The spelling as written is tried first, then the two cased forms: "Global" fails as written
  // and matches as "GLOBAL".
  for (const std::string& candidate : {text, Cased(text, ::toupper), Cased(text, ::tolower)}) {
    if (candidate == "NONE") return EContext::NONE;
    if (candidate == "GLOBAL") return EContext::GLOBAL;
    if (candidate == "LOCAL") return EContext::LOCAL;
  }
  return EContext::NONE;
}

std::string Quest::GetResourceRewardId(int32_t i) const {
  return Template ? At<std::string>(Template->reward_resource, i, "none") : "none";
}
int32_t Quest::GetResourceRewardAmount(int32_t i) const { return Template ? At(Template->reward_amount, i, 0) : 0; }
std::string Quest::GetCheckType(int32_t i) const { return At<std::string>(GoalCheck, i, "none"); }
Quest::EContext Quest::GetContext(int32_t i) const { return At(GoalContext, i, EContext::NONE); }
std::string Quest::GetParameter(int32_t i) const {
  return Template ? At<std::string>(Template->goal_parameter, i, "") : "";
}
int32_t Quest::GetTargetValue(int32_t i) const { return Template ? At(Template->goal_value, i, 0) : 0; }
int32_t Quest::GetInitialValue(int32_t i) const { return Data ? At(Data->goal_start_amount, i, 0) : 0; }
float Quest::GetProgress(int32_t i) const { return Data ? At(Data->progress, i, 0.0f) : 0.0f; }
std::string Quest::GetVisualProgress(int32_t i) const {
  return Data ? At<std::string>(Data->visual_progress, i, "") : "";
}

QuestGroup::QuestGroup(std::shared_ptr<const QuestGroupStaticModel> templateModel,
                       std::shared_ptr<QuestGroupDynamicModel> data)
    : Template(std::move(templateModel)), Data(std::move(data)) {}

void QuestsGroupsWarehouse::Inject(platform::di::Container& container) {
  quests = container.TryResolve<IWarehouse<Quest>>();
}

bool QuestsGroupsWarehouse::ResolveReferences(const Pointer& group) {
  if (!group || !group->Data) return false;
  bool all = true;
  for (const std::string& id : group->Data->quests) {
    // With no quest registry each listed id counts as missing, so only a group with an empty list
    // resolves.
    std::shared_ptr<Quest> quest = quests ? quests->Find(id) : nullptr;
    if (!quest) {
      all = false;
      // The loop goes on after a miss, so a group can hold some of its quests while still
      // unresolved.
      continue;
    }
    // std::move is only a cast here; the pointer is emptied by the assignment, after Id() has been
    // read.
    group->Quests[quest->Id()] = std::move(quest);
  }
  return all;
}

}  // namespace framework
