/*
 * Keeps configured season and reward values apart from the entities that read them: each entity
 * holds one template struct through a shared pointer. AssociateWith has to come first, because the
 * getters written here answer zero, false or empty text without a template. Getters such as MinElo
 * read the template on each call, while a season's mode and period are held as already parsed enum
 * values. The factories make bare entities, the warehouses register them, and the seasons
 * warehouse also links rewards to seasons. After that step, looping over a season yields its
 * rewards.
 */
#pragma once
// Seasons and their rewards: the templates, the entities over them and their registries.
// Resolving a season attaches every registered reward whose id contains the season's
// prize prefix.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/collections/DataWarehouse.h"
#include "framework/kernel/collections/IModel.h"
#include "platform/di/Injectable.h"
#include "platform/serial/Fwd.h"

namespace framework {

// The texts in mode and start become enums when Season associates the template, so they must be
// filled in before that call.
struct SeasonStaticModel {
  virtual ~SeasonStaticModel() = default;
  std::string id;
  std::string mode;  // an ESeasonMode name
  bool elo_reduction = false;
  std::string prizes_prefix;
  // Read by index through GetRankingName. An empty name keeps its place in the list, but
  // SelectRewards skips it.
  std::vector<std::string> ranking_names;
  std::string start;  // an ESeasonPeriod name
  std::vector<int32_t> ignore_week_days;
  std::string language_key;
  bool delete_ranking = false;
  int32_t elo_base = 0;
  float elo_reduce = 0.0f;
  int32_t pre_season_duration = 0;  // seconds at the start of each period
  static void Describe(platform::serial::Fields<SeasonStaticModel>& f);
};

// SelectReward applies one rule per reward: the Elo band if min_elo or max_elo is above 0,
// otherwise position, otherwise percent. With all four at 0 the reward is never selected.
struct SeasonRewardStaticModel {
  virtual ~SeasonRewardStaticModel() = default;
  std::string id;
  // Highest percentile that still earns the reward, counted from the top of the ranking: 0 is the
  // first row and 100 the last.
  int32_t percent = 0;
  // Last place that earns the reward, counted from 1, so 3 covers the first three rows.
  int32_t position = 0;
  // The band includes min_elo and excludes max_elo: 1000 to 1995 takes a score of 1000 but not one
  // of 1995.
  int32_t min_elo = 0;
  // Must be above min_elo for the band to match anything. With min_elo at 1000 and this left at 0,
  // no score fits.
  int32_t max_elo = 0;
  // Names and amounts are matched by index, and items with item_amounts likewise. Nothing here
  // forces the paired lists to equal length.
  std::vector<std::string> resources;
  std::vector<int32_t> amounts;
  std::vector<std::string> items;
  std::vector<int32_t> item_amounts;
  std::string gacha;
  std::string rank;
  static void Describe(platform::serial::Fields<SeasonRewardStaticModel>& f);
};

enum class ESeasonMode { Synchronous = 0, Asynchronous = 1 };
enum class ESeasonPeriod { DAILY = 0, WEEKLY = 1, MONTHLY = 2 };

// The index getters must cope with an index that has no entry. The tests expect "none" for a
// resource name, empty text for an item name and 0 for an item amount.
class ISeasonReward : public IModel {
 public:
  virtual std::shared_ptr<SeasonRewardStaticModel> Template() const = 0;
  virtual void AssociateWith(std::shared_ptr<SeasonRewardStaticModel> templateModel) = 0;
  virtual int32_t Percentage() const = 0;
  virtual int32_t Position() const = 0;
  virtual int32_t MinElo() const = 0;
  virtual int32_t MaxElo() const = 0;
  virtual std::string Rank() const = 0;
  virtual std::string GetResourceName(int32_t index) const = 0;
  virtual int32_t GetResourceAmount(int32_t index) const = 0;
  virtual std::string GetItemName(int32_t index) const = 0;
  virtual int32_t GetItemAmount(int32_t index) const = 0;
  virtual std::string GachaId() const = 0;
};

class ISeason : public IModel {
 public:
  using Rewards = std::vector<std::shared_ptr<ISeasonReward>>;

  virtual std::shared_ptr<SeasonStaticModel> Template() const = 0;
  virtual void AssociateWith(std::shared_ptr<SeasonStaticModel> templateModel) = 0;
  virtual ESeasonMode Mode() const = 0;
  virtual bool ReduceEloOnRestart() const = 0;
  virtual std::string PrizesPrefix() const = 0;
  virtual ESeasonPeriod Period() const = 0;
  virtual std::string MessagesLanguageKey() const = 0;
  virtual bool DeleteRankingOnRestart() const = 0;
  virtual int32_t RestartBaseElo() const = 0;
  virtual float RestartEloFactor() const = 0;
  virtual int32_t RankingsCount() const = 0;
  virtual std::string GetRankingName(int32_t rankingPosition) const = 0;
  virtual bool IsWeekDayIgnored(int32_t dayIndex) const = 0;
  virtual void AddReward(std::shared_ptr<ISeasonReward> reward) = 0;
  virtual bool HasReward(const std::shared_ptr<ISeasonReward>& reward) const = 0;
  virtual int32_t RewardCount() const = 0;
  virtual int32_t PreSeasonDuration() const = 0;
  // The rewards in the order added.
  virtual const Rewards& GetRewards() const = 0;
  // These let SelectReward use a range-based for on a season. The iterators point into the reward
  // vector itself, so calling AddReward inside such a loop can invalidate them.
  auto begin() const { return GetRewards().begin(); }
  auto end() const { return GetRewards().end(); }
};

class SeasonReward : public ISeasonReward {
 public:
  std::string Id() const override { return _template ? _template->id : std::string(); }
  // Writes into the shared template, so other holders of that template see the new id too. Without
  // a template the call does nothing.
  void SetId(const std::string& id) override {
    if (_template) _template->id = id;
  }
  std::shared_ptr<SeasonRewardStaticModel> Template() const override { return _template; }
  void AssociateWith(std::shared_ptr<SeasonRewardStaticModel> templateModel) override {
    _template = std::move(templateModel);
  }
  int32_t Percentage() const override { return _template ? _template->percent : 0; }
  int32_t Position() const override { return _template ? _template->position : 0; }
  int32_t MinElo() const override { return _template ? _template->min_elo : 0; }
  int32_t MaxElo() const override { return _template ? _template->max_elo : 0; }
  std::string Rank() const override { return _template ? _template->rank : std::string(); }
  std::string GetResourceName(int32_t index) const override;
  int32_t GetResourceAmount(int32_t index) const override;
  std::string GetItemName(int32_t index) const override;
  int32_t GetItemAmount(int32_t index) const override;
  std::string GachaId() const override { return _template ? _template->gacha : std::string(); }

 private:
  std::shared_ptr<SeasonRewardStaticModel> _template;
};

// Mode and period are parsed from the template's texts: the value's name as written, in
// upper case or in lower case ("asynchronous", "weekly"); otherwise Synchronous and DAILY.
class Season : public ISeason {
 public:
  std::string Id() const override { return _template ? _template->id : std::string(); }
  void SetId(const std::string& id) override {
    if (_template) _template->id = id;
  }
  std::shared_ptr<SeasonStaticModel> Template() const override { return _template; }
  // Sets the mode and period kept below. Later edits to the template's mode or start do not reach
  // Mode() or Period() until this runs again, whereas PrizesPrefix() and similar getters show
  // edits at once.
  void AssociateWith(std::shared_ptr<SeasonStaticModel> templateModel) override;
  ESeasonMode Mode() const override { return _mode; }
  bool ReduceEloOnRestart() const override { return _template && _template->elo_reduction; }
  std::string PrizesPrefix() const override { return _template ? _template->prizes_prefix : std::string(); }
  ESeasonPeriod Period() const override { return _period; }
  std::string MessagesLanguageKey() const override { return _template ? _template->language_key : std::string(); }
  bool DeleteRankingOnRestart() const override { return _template && _template->delete_ranking; }
  int32_t RestartBaseElo() const override { return _template ? _template->elo_base : 0; }
  float RestartEloFactor() const override { return _template ? _template->elo_reduce : 0.0f; }
  int32_t RankingsCount() const override;
  std::string GetRankingName(int32_t rankingPosition) const override;
  bool IsWeekDayIgnored(int32_t dayIndex) const override;
  // Nulls are dropped here, which is why SelectReward can dereference each reward unchecked.
  // Duplicates are not filtered, and the order of calls is the order in which rewards are tried.
  void AddReward(std::shared_ptr<ISeasonReward> reward) override {
    if (reward) _rewards.push_back(std::move(reward));
  }
  bool HasReward(const std::shared_ptr<ISeasonReward>& reward) const override;
  int32_t RewardCount() const override { return static_cast<int32_t>(_rewards.size()); }
  int32_t PreSeasonDuration() const override { return _template ? _template->pre_season_duration : 0; }
  // A reference to the live list, not a copy: it is valid only while the season exists and
  // reflects later AddReward calls.
  const Rewards& GetRewards() const override { return _rewards; }

 private:
  std::shared_ptr<SeasonStaticModel> _template;
  ESeasonMode _mode = ESeasonMode::Synchronous;
  ESeasonPeriod _period = ESeasonPeriod::DAILY;
  Rewards _rewards;
};

// Container factories: each Create makes a new entity.
class SeasonFactory {
 public:
  // The new season has no template, so its Id() is empty until AssociateWith is called.
  std::shared_ptr<ISeason> Create() const { return std::make_shared<Season>(); }
};
class SeasonRewardFactory {
 public:
  std::shared_ptr<ISeasonReward> Create() const { return std::make_shared<SeasonReward>(); }
};

class SeasonRewardsWarehouse : public DataWarehouse<ISeasonReward> {
 public:
  using Interfaces = std::tuple<IWarehouse<ISeasonReward>>;
};

// SeasonSystem reaches this registry as IWarehouse<ISeason>. The using declaration keeps the base
// class's ResolveReferences overloads visible, since the override below would otherwise hide them
// by name.
class SeasonsWarehouse : public DataWarehouse<ISeason>, public platform::di::IInjectable {
 public:
  using Interfaces = std::tuple<IWarehouse<ISeason>>;
  using DataWarehouse<ISeason>::ResolveReferences;
  void Inject(platform::di::Container& container) override;

  // Source of the rewards matched against a season's prefix. Rewards have to be registered before
  // the seasons are resolved, or that pass cannot attach them.
  std::shared_ptr<IWarehouse<ISeasonReward>> rewards;

 protected:
  // Always resolved.
  bool ResolveReferences(const Pointer& model) override;
};

}  // namespace framework
