/*
 * Holds one entry for each type and passes modifiers on by the type they carry. Adding, removing
 * and clearing look the stat up through Find, whose null result means the request is dropped.
 * GetStat answers a miss with the shared null stat instead, so its result can be used without a
 * check. Types are compared with ==, not by address.
 */
#include "framework/meta/stats/StatsCollection.h"

#include "framework/meta/stats/Stat.h"
#include "platform/core/Log.h"

namespace framework {

void StatsCollection::AddStats(std::span<const std::shared_ptr<IStat>> stats) {
  for (const auto& stat : stats) AddStat(stat);
}

void StatsCollection::AddStat(std::shared_ptr<IStat> stat) {
  if (!stat) {
    platform::Log::Error("#Stats# Trying to add a null stat to a collection");
    return;
  }
  // Read before the moves below, which leave stat empty.
  const StatType* type = &stat->Type();
  for (auto& entry : _stats) {
    if (*entry.first == *type) {
      entry.second = std::move(stat);
      return;
    }
  }
  _stats.emplace_back(type, std::move(stat));
}

IStat* StatsCollection::Find(const StatType& statType) const {
  for (const auto& entry : _stats)
    if (*entry.first == statType) return entry.second.get();
  return nullptr;
}

const std::shared_ptr<IStat>& StatsCollection::GetStat(const StatType& statType) const {
  for (const auto& entry : _stats)
    if (*entry.first == statType) return entry.second;
  return Stat::NullStat();
}

void StatsCollection::AddModifier(const std::shared_ptr<StatModifier>& modifier) {
  if (!modifier) return;
  if (IStat* stat = Find(*modifier->type)) stat->AddModifier(modifier);
}

void StatsCollection::AddModifierList(std::span<const std::shared_ptr<StatModifier>> modifiers) {
  for (const auto& modifier : modifiers) AddModifier(modifier);
}

void StatsCollection::RemoveModifier(const std::shared_ptr<StatModifier>& modifier) {
  if (!modifier) return;
  if (IStat* stat = Find(*modifier->type)) stat->DeleteModifier(modifier);
}

void StatsCollection::RemoveModifierList(std::span<const std::shared_ptr<StatModifier>> modifiers) {
  // Pass the objects that were added: a stat finds its modifiers by identity, so equal copies
  // match nothing.
  for (const auto& modifier : modifiers) RemoveModifier(modifier);
}

void StatsCollection::ClearModifiersOfStat(const StatType& type) {
  if (IStat* stat = Find(type)) stat->ClearModifiers();
}

}  // namespace framework
