/*
 * Maps season and reward templates to their data fields and answers questions about them, giving a
 * neutral value when the template is null or an index is out of range. A season turns its
 * template's texts into enum values once, when the template is associated. The season registry
 * takes the reward registry on injection and later links to a season the rewards whose id contains
 * its prize prefix.
 */
#include "framework/meta/seasons/SeasonModels.h"

#include <algorithm>
#include <cctype>

#include "platform/di/Container.h"
#include "platform/serial/Serial.h"

namespace framework {
namespace {

// Returns a copy, so a temporary may be passed as the fallback.
template <class T>
T At(const std::vector<T>& list, int32_t index, T fallback) {
  return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : fallback;
}

std::string Cased(std::string text, int (*change)(int)) {
  // The character goes through unsigned char because toupper and tolower are undefined for
  // negative values other than EOF.
  std::transform(text.begin(), text.end(), text.begin(),
                 [change](unsigned char c) { return static_cast<char>(change(c)); });
  return text;
}

// The text names a value when it is the value's name as written, in upper case or in
// lower case.
template <class E, size_t N>
E ParseName(const std::string& text, const std::pair<const char*, E> (&names)[N], E fallback) {
  // Other mixtures of case do not match: "weekly" gives WEEKLY, but "Weekly" matches none of the
  // three forms and ends in the fallback, DAILY for a period.
  for (const auto& [name, value] : names)
    if (text == name || text == Cased(name, ::toupper) || text == Cased(name, ::tolower)) return value;
  return fallback;
}

}  // namespace

// The quoted keys are the names used in the data, so a member can be renamed freely but a key
// cannot.
void SeasonStaticModel::Describe(platform::serial::Fields<SeasonStaticModel>& f) {
  f("id", &SeasonStaticModel::id);
  f("mode", &SeasonStaticModel::mode);
  f("elo_reduction", &SeasonStaticModel::elo_reduction);
  f("prizes_prefix", &SeasonStaticModel::prizes_prefix);
  f("ranking_names", &SeasonStaticModel::ranking_names);
  f("start", &SeasonStaticModel::start);
  f("ignore_week_days", &SeasonStaticModel::ignore_week_days);
  f("language_key", &SeasonStaticModel::language_key);
  f("delete_ranking", &SeasonStaticModel::delete_ranking);
  f("elo_base", &SeasonStaticModel::elo_base);
  f("elo_reduce", &SeasonStaticModel::elo_reduce);
  f("pre_season_duration", &SeasonStaticModel::pre_season_duration);
}

void SeasonRewardStaticModel::Describe(platform::serial::Fields<SeasonRewardStaticModel>& f) {
  f("id", &SeasonRewardStaticModel::id);
  f("percent", &SeasonRewardStaticModel::percent);
  f("position", &SeasonRewardStaticModel::position);
  f("min_elo", &SeasonRewardStaticModel::min_elo);
  f("max_elo", &SeasonRewardStaticModel::max_elo);
  f("resources", &SeasonRewardStaticModel::resources);
  f("amounts", &SeasonRewardStaticModel::amounts);
  f("items", &SeasonRewardStaticModel::items);
  f("item_amounts", &SeasonRewardStaticModel::item_amounts);
  f("gacha", &SeasonRewardStaticModel::gacha);
  f("rank", &SeasonRewardStaticModel::rank);
}

// A missing resource reads as "none" while a missing item below reads as an empty name, so callers
// must test for different values.
std::string SeasonReward::GetResourceName(int32_t index) const {
  return _template ? At<std::string>(_template->resources, index, "none") : "none";
}
int32_t SeasonReward::GetResourceAmount(int32_t index) const {
  return _template ? At(_template->amounts, index, 0) : 0;
}
std::string SeasonReward::GetItemName(int32_t index) const {
  return _template ? At<std::string>(_template->items, index, "") : "";
}
int32_t SeasonReward::GetItemAmount(int32_t index) const {
  return _template ? At(_template->item_amounts, index, 0) : 0;
}

// Mode and period are not read from the template again, so later changes to its texts need another
// call. A null template resets them to Synchronous and DAILY.
void Season::AssociateWith(std::shared_ptr<SeasonStaticModel> templateModel) {
  _template = std::move(templateModel);
  static const std::pair<const char*, ESeasonMode> modes[] = {{"Synchronous", ESeasonMode::Synchronous},
                                                              {"Asynchronous", ESeasonMode::Asynchronous}};
  static const std::pair<const char*, ESeasonPeriod> periods[] = {
      {"DAILY", ESeasonPeriod::DAILY}, {"WEEKLY", ESeasonPeriod::WEEKLY}, {"MONTHLY", ESeasonPeriod::MONTHLY}};
  _mode = _template ? ParseName(_template->mode, modes, ESeasonMode::Synchronous) : ESeasonMode::Synchronous;
  _period = _template ? ParseName(_template->start, periods, ESeasonPeriod::DAILY) : ESeasonPeriod::DAILY;
}

int32_t Season::RankingsCount() const { return _template ? static_cast<int32_t>(_template->ranking_names.size()) : 0; }
std::string Season::GetRankingName(int32_t rankingPosition) const {
  return _template ? At<std::string>(_template->ranking_names, rankingPosition, "") : "";
}
bool Season::IsWeekDayIgnored(int32_t dayIndex) const {
  return _template && std::find(_template->ignore_week_days.begin(), _template->ignore_week_days.end(), dayIndex) !=
                          _template->ignore_week_days.end();
}
// Compares pointers, so another object with the same id counts as a different reward.
bool Season::HasReward(const std::shared_ptr<ISeasonReward>& reward) const {
  return reward && std::find(_rewards.begin(), _rewards.end(), reward) != _rewards.end();
}

void SeasonsWarehouse::Inject(platform::di::Container& container) {
  // Without a reward registry the pointer stays null, and resolving then links nothing but still
  // reports success.
  rewards = container.TryResolve<IWarehouse<ISeasonReward>>();
}

bool SeasonsWarehouse::ResolveReferences(const Pointer& model) {
  if (!model || !rewards) return true;
  const std::string prefix = model->PrizesPrefix();
  // The HasReward test makes repeated resolving harmless: a reward already linked is not added
  // twice. Links are only added here, not removed.
  for (const std::shared_ptr<ISeasonReward>& reward : rewards->All())
    if (reward->Id().find(prefix) != std::string::npos && !model->HasReward(reward)) model->AddReward(reward);
  return true;
}

}  // namespace framework
