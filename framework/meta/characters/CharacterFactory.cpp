/*
 * Turns a template and a player record into a Character by collecting the record's inventories
 * into a map and handing it, with the leveling table, to Character::Make.
 */
#include "framework/meta/characters/CharacterFactory.h"

#include "framework/kernel/data/IGameStaticModel.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"

namespace framework {

void CharacterFactory::Inject(platform::di::Container& container) {
  _staticModel = container.TryResolve<IGameStaticModel>();
  _inventories = container.TryResolve<IWarehouse<Inventory>>();
}

std::shared_ptr<Character> CharacterFactory::Create(std::shared_ptr<const CharacterStaticModel> templateModel,
                                                    std::shared_ptr<CharacterDynamicModel> record) {
  Character::InventoryMap inventories;
  // A null record, or no bound registry, yields a character without inventories.
  if (record && _inventories) {
    for (const std::string& id : record->inventories) {
      auto inventory = _inventories->Find(id);
      if (!inventory) continue;
      const std::string templateId = inventory->TemplateId();
      // emplace keeps the first entry: if ids a and b share a template, a stays and b is only
      // logged.
      if (!inventories.emplace(templateId, inventory).second)
        platform::Log::Error("#Character# Character " + record->id + " holds two inventories of template " +
                             templateId + "; only " + inventories.at(templateId)->Id() + " affects it");
    }
  }
  // Without a static model the table is empty.
  Character::LevelingTable leveling = _staticModel ? _staticModel->GetLeveling() : Character::LevelingTable();
  return Character::Make(std::move(templateModel), std::move(record), std::move(leveling), std::move(inventories));
}

}  // namespace framework
