/*
 * Links registered entities by id: a character to the one it evolves into, a player to the
 * characters it owns. Inject fetches the registry such links draw on; ResolveReferences answers
 * false while a target is missing.
 */
#include "framework/meta/warehouses/Warehouses.h"

#include "platform/di/Container.h"

namespace framework {

void InventoryWarehouse::Inject(platform::di::Container& container) { items = container.TryResolve<IWarehouse<Item>>(); }

bool CharacterWarehouse::ResolveReferences(const Pointer& model) {
  if (!model) return false;
  // A character without a template gets an empty target here and so counts as resolved.
  const std::string target = model->Template ? model->Template->evolution_target : std::string();
  if (target.empty() || target == "none") return true;
  model->EvolutionTarget = Find(target);
  return model->EvolutionTarget != nullptr;
}

std::optional<int32_t> CharacterWarehouse::CharacterLevel(const std::string& characterId) const {
  const Pointer character = Find(characterId);
  if (!character) return std::nullopt;
  return character->Level();
}

void PlayerWarehouse::Inject(platform::di::Container& container) {
  characters = container.TryResolve<IWarehouse<Character>>();
}

bool PlayerWarehouse::ResolveReferences(const Pointer& model) {
  if (!model) return false;
  model->OwnedCharacters.clear();
  if (!model->Data) return true;
  // A missing id does not end the loop: with ids a and b and only b registered, the list holds b
  // and the answer is false.
  bool all = true;
  for (const std::string& id : model->Data->ownedCharactersId) {
    std::shared_ptr<Character> character = characters ? characters->Find(id) : nullptr;
    if (character) model->OwnedCharacters.push_back(std::move(character));
    else all = false;
  }
  return all;
}

}  // namespace framework
