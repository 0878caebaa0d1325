/*
 * Joins an item template with the record of one instance and derives the parsed type, categories
 * and stat modifiers from them. Init stores both and then builds the modifiers from the record's
 * paired name and value lists. Either part may be null: the getters then answer empty lists and no
 * modifiers are made.
 */
#include "framework/meta/items/Item.h"

#include "framework/meta/stats/StatModifierFactory.h"
#include "platform/core/Log.h"

namespace framework {

void Item::Init(std::shared_ptr<const ItemStaticModel> templateModel, std::shared_ptr<ItemDynamicModel> record) {
  _modifiers.clear();
  Template = std::move(templateModel);
  Data = std::move(record);
  // Without a template the type is NONE, so Type() has an object to refer to.
  _type = Template ? &EnumBaseType::Parse<ItemType>(Template->type) : &ItemType::NONE;
  _categories.clear();
  if (Template) {
    _categories.reserve(Template->categories.size());
    for (const std::string& name : Template->categories) _categories.push_back(&EnumBaseType::Parse<ItemCategory>(name));
  }
  // Runs last because it reads the record stored above.
  CreateAndSetModifiers();
}

void Item::CreateAndSetModifiers() {
  _modifiers.clear();
  if (!Data) return;
  const auto& names = Data->stats_modified;
  const auto& values = Data->stats_modified_values;
  if (values.size() < names.size())
    platform::Log::Error("#Item# Item " + Data->id + " has " + std::to_string(values.size()) + " values for " +
                         std::to_string(names.size()) + " modified stats; the stats past the values change nothing");
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Names and values pair by index, so an empty name still uses up its value: names A, empty, B
    // with values 5, 6, 7 give A 5 and B 7.
    if (names[i].empty()) continue;
    // A value list shorter than the names makes no modifier for the names past its end.
    if (i >= values.size()) break;
    const StatType& type = EnumBaseType::Parse<StatType>(names[i]);
    if (type == StatType::NONE) continue;
    _modifiers.push_back(StatModifierFactory::Parse(values[i], type, false, false, EStatValueType::Equipped));
  }
}

void Item::LevelUp() {
  // Only the record changes: a stored 0 becomes 1 and Level() goes from 1 to 2. The modifiers stay
  // as they are until Refresh.
  if (Data) Data->level += 1;
}

bool Item::HasCategory(const ItemCategory& category) const {
  for (const ItemCategory* held : _categories)
    if (*held == category) return true;
  return false;
}

// These list getters return copies, so changing a result does not alter the record or the
// template.
std::vector<std::string> Item::StatsModified() const { return Data ? Data->stats_modified : std::vector<std::string>(); }
std::vector<std::string> Item::StatsModifiedValues() const {
  return Data ? Data->stats_modified_values : std::vector<std::string>();
}
std::vector<std::string> Item::StatsStaticModified() const {
  return Template ? Template->StatsModified() : std::vector<std::string>();
}
std::vector<std::string> Item::StatsStaticModifiedValues() const {
  return Template ? Template->StatsModifiedValues() : std::vector<std::string>();
}
std::vector<std::string> Item::CraftingMaterials() const {
  return Template ? Template->CraftingMaterials() : std::vector<std::string>();
}
std::vector<int32_t> Item::CraftingAmount() const {
  return Template ? Template->CraftingAmount() : std::vector<int32_t>();
}
std::vector<std::string> Item::CraftingStats() const {
  return Template ? Template->CraftingStats() : std::vector<std::string>();
}
std::vector<int32_t> Item::CraftingStatsAmount() const {
  return Template ? Template->CraftingStatsAmount() : std::vector<int32_t>();
}

}  // namespace framework
