#pragma once
// The stats of one unit by type, in the order they were first added, handing modifiers to
// the stat they are meant for.
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "framework/meta/stats/IStat.h"

namespace framework {

class StatsCollection {
 public:
  using Entry = std::pair<const StatType*, std::shared_ptr<IStat>>;

  StatsCollection() = default;
  // One stat per type: a later stat of a type replaces the earlier one.
  explicit StatsCollection(std::span<const std::shared_ptr<IStat>> stats) { AddStats(stats); }

  void AddStats(std::span<const std::shared_ptr<IStat>> stats);
  // Under its type, replacing a stat of that type in its place; a null stat is skipped
  // with an error line.
  void AddStat(std::shared_ptr<IStat> stat);

  // The stat, or Stat::NullStat().
  const std::shared_ptr<IStat>& GetStat(const StatType& statType) const;
  bool HasStat(const StatType& statType) const { return Find(statType) != nullptr; }

  // To the stat of the modifier's type; dropped when there is none.
  void AddModifier(const std::shared_ptr<StatModifier>& modifier);
  void AddModifierList(std::span<const std::shared_ptr<StatModifier>> modifiers);
  void RemoveModifier(const std::shared_ptr<StatModifier>& modifier);
  void RemoveModifierList(std::span<const std::shared_ptr<StatModifier>> modifiers);
  void ClearModifiersOfStat(const StatType& type);
  // Forgets every stat.
  void Clear() { _stats.clear(); }

  std::size_t Count() const { return _stats.size(); }
  auto begin() const { return _stats.begin(); }
  auto end() const { return _stats.end(); }

 private:
  IStat* Find(const StatType& statType) const;

  std::vector<Entry> _stats;  // a unit holds a handful: a scan beats a hash
};

}  // namespace framework
