/*
 * Builds a character's stats from its template, record and leveling curves, and keeps the equipped
 * items in step with the stat modifiers. The constructor computes the health maximum, and
 * CompleteConstruction then equips through EquipItem, the one place that adds modifiers;
 * UnEquipitem is its counterpart. _equippedItems and _stats change together in those two methods.
 */
#include "framework/meta/characters/Character.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace framework {

Character::Character(std::shared_ptr<const CharacterStaticModel> templateModel,
                     std::shared_ptr<CharacterDynamicModel> record, LevelingTable leveling, InventoryMap inventories)
    : Template(std::move(templateModel)), Data(std::move(record)), _leveling(std::move(leveling)) {
  // MaximumHealth reads Template, Data and _leveling, so it can run only after the initializer
  // list has filled them.
  auto maxHp = std::make_shared<Stat>(StatType::MAX_HP, MaximumHealth());
  // The HP stat starts full, at the maximum, and not at the record's current_health.
  auto hp = std::make_shared<Stat>(StatType::HP, maxHp->GetCurrentValue());
  _stats.AddStat(maxHp);
  _stats.AddStat(hp);
  _inventories = std::move(inventories);
}

std::shared_ptr<Character> Character::Make(std::shared_ptr<const CharacterStaticModel> templateModel,
                                           std::shared_ptr<CharacterDynamicModel> record, LevelingTable leveling,
                                           InventoryMap inventories) {
  auto character = std::make_shared<Character>(std::move(templateModel), std::move(record), std::move(leveling),
                                               std::move(inventories));
  character->CompleteConstruction();
  return character;
}

void Character::CompleteConstruction() {
  // A repeated call would run SetupStats again on stats that are already set up.
  if (_completed) return;
  _completed = true;
  SetupStats();
  EquipAllItems();
}

float Character::CalculateStatValue(std::span<const int32_t> statLimits, std::span<const float> curve, int32_t level,
                                    int32_t maxLevel) {
  const auto length = static_cast<int64_t>(curve.size());
  // Widened to 64 bits before multiplying, so level times length cannot overflow. The division
  // truncates: with 5 curve points and a maximum level of 10, level 3 gives 15 / 10 = 1, and level
  // 10 gives 5, which the clamp brings down to 4.
  const int64_t index = maxLevel == 0 ? 0 : static_cast<int64_t>(level) * length / maxLevel;
  const auto at = static_cast<std::size_t>(std::clamp<int64_t>(index, 0, length - 1));
  const auto minimum = static_cast<float>(statLimits[0]);
  const auto maximum = static_cast<float>(statLimits[1]);
  // Rounds up: limits 100 and 110 with a curve value of 0.125 give 101.25, so 102.
  return std::ceil((maximum - minimum) * curve[at] + minimum);
}

float Character::MaximumHealth() const {
  if (!Template) return 0;
  const std::vector<int32_t> hp = Template->HP();
  const auto fallback = [&](const std::string& why) {
    platform::Log::Error("#Character# Character template " + Template->id + " " + why +
                         ": its health maximum is its first hp value");
    return hp.empty() ? 0.0f : static_cast<float>(hp.front());
  };
  if (hp.size() < 2) return fallback("has fewer than two hp values");
  auto found = _leveling.find(Template->hp_curve);
  if (found == _leveling.end() || !found->second) return fallback("names no leveling curve '" + Template->hp_curve + "'");
  const std::vector<float> curve = found->second->Curve();
  // CalculateStatValue needs this check, because an empty curve would give its clamp an upper
  // bound of -1, below the lower one.
  if (curve.empty()) return fallback("has an empty health curve '" + Template->hp_curve + "'");
  return CalculateStatValue(hp, curve, Level(), Template->max_level);
}

void Character::EquipAllItems() {
  // Works on a copy, since UnEquipitem erases from _equippedItems while the list is being walked.
  UnEquipItems(std::vector<std::shared_ptr<Item>>(_equippedItems));
  for (const auto& [templateId, inventory] : _inventories) {
    if (!inventory || !inventory->IsOwnerAffected()) continue;
    EquipItems(inventory->GetItems());
  }
}

void Character::EquipItems(std::span<const std::shared_ptr<Item>> items) {
  for (const auto& item : items) EquipItem(item);
}

void Character::EquipItem(const std::shared_ptr<Item>& item) {
  if (!item) {
    platform::Log::Warning("#Item# trying to add null item");
    return;
  }
  // Nothing checks whether the item is already equipped: passed twice, it is listed twice and its
  // modifiers are added twice.
  _stats.AddModifierList(item->Modifiers());
  _equippedItems.push_back(item);
}

void Character::UnEquipitem(const std::shared_ptr<Item>& item) {
  // Matches by pointer, so another object describing the same item is not found. Only the first
  // match is removed.
  auto it = std::find(_equippedItems.begin(), _equippedItems.end(), item);
  if (!item || it == _equippedItems.end()) {
    platform::Log::Error("#Item# trying to delete unequiped item");
    return;
  }
  _stats.RemoveModifierList(item->Modifiers());
  _equippedItems.erase(it);
}

void Character::UnEquipItems(std::span<const std::shared_ptr<Item>> items) {
  for (const auto& item : items) UnEquipitem(item);
}

std::string Character::ToString() const { return Id() + "[" + TemplateId() + "]"; }

std::shared_ptr<Inventory> Character::GetInventoryByTemplate(const std::string& inventoryTemplateID) const {
  auto it = _inventories.find(inventoryTemplateID);
  return it == _inventories.end() ? nullptr : it->second;
}

}  // namespace framework
